// Each check adds its name to the report and one finding per failure, naming the record
// and the item; checks with many failures list the first few and count the rest.
#include "inspect/judge/structure_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "state/initial_data_layout.hpp"
#include "state/physical_constants.hpp"
#include "inspect/judge/collision_course_text.hpp"
#include "inspect/judge/item_checks.hpp"
#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

namespace {

// Tracks the current check's name and failure count for the shared report. Only the first
// kFindingsShownPerCheck failures of a check become findings. begin must come before fail, since
// it sets the name and resets the count.
class Checker {
 public:
  explicit Checker(CheckReport& report) : report_(report) {}

  void begin(const std::string& check) {
    report_.checks.push_back(check);
    check_ = check;
    count_ = 0;
  }
  void fail(const std::string& place, const std::string& message) {
    ++count_;
    if (count_ <= kFindingsShownPerCheck) report_.findings.push_back(Finding{check_, place, message});
  }
  // Closes a check that may have failed more often than it lists.
  void end() {
    // With 13 failures, 10 are listed and this adds "3 more failures of this check". Only checks
    // that call end get this line.
    if (count_ > kFindingsShownPerCheck)
      report_.findings.push_back(Finding{check_, "body records",
                                         format("%d more failures of this check", count_ - kFindingsShownPerCheck)});
  }

 private:
  CheckReport& report_;
  std::string check_;
  int count_ = 0;
};

// Turns a 0-based index into the 1-based name the files use: index 0 is "body 1".
std::string body(int j) { return "body " + std::to_string(j + 1); }

// The three items of a vector, from its x component's on: "header items 5-7".
std::string items(const char* record, int first) { return format("%s items %d-%d", record, first, first + 2); }

// Both the header's and the trailer's NB must equal the number of body records read, and no record
// may follow the trailer.
void check_record_count(Checker& c, const InitialData& d) {
  c.begin("record-count");
  const int n = static_cast<int>(d.bodies.size());
  const std::string held = format("the file holds %d body record%s", n, n == 1 ? "" : "s");
  if (d.header_NB() != n)
    c.fail(format("header item %d", initial_data::kHeaderNB), format("NB = %d, but ", d.header_NB()) + held);
  if (d.trailer_NB() != n)
    c.fail(format("trailer item %d", initial_data::kTrailerNB), format("NB = %d, but ", d.trailer_NB()) + held);
  if (d.recordsAfterTrailer > 0)
    c.fail(format("after the trailer (line %ld)", d.trailerLine),
           format("%d more record%s follow the trailer", d.recordsAfterTrailer, d.recordsAfterTrailer == 1 ? "" : "s"));
}

// The fixed items of the header or the trailer against their values.
template <std::size_t N>
void check_fixed_items(Checker& c, const char* record, const std::array<RecordItem, N>& layout,
                       const std::array<double, N>& values) {
  // Only items the layout marks fixed are compared, with exact equality and no tolerance.
  for (std::size_t i = 0; i < N; ++i)
    if (layout[i].fixed && values[i] != layout[i].value)
      c.fail(format("%s item %zu", record, i + 1),
             "is " + exact_real(values[i]) + ", must be " + exact_real(layout[i].value));
}

// Kept as two named checks, so header and trailer failures are counted and reported apart.
void check_constants(Checker& c, const InitialData& d) {
  c.begin("header-constants");
  check_fixed_items(c, "header", initial_data::kHeader, d.header);
  c.begin("trailer-constants");
  check_fixed_items(c, "trailer", initial_data::kTrailer, d.trailer);
}

void check_ncub(Checker& c, const InitialData& d) {
  c.begin("ncub");
  const int n = static_cast<int>(d.bodies.size());
  // Ncub is the cube root of NB + 1, rounded to the nearest integer, with halves away from zero.
  // For example, 26 bodies give cbrt(27) = 3, and 10 bodies give cbrt(11) ≈ 2.22, so 2.
  const long want = std::lround(std::cbrt(static_cast<double>(n) + 1.0));
  if (d.header_Ncub() != want)
    c.fail(format("header item %d", initial_data::kHeaderNcub), format("Ncub = %d, but the nearest integer to the cube root of NB + 1 = %d is %ld",
                                    d.header_Ncub(), n + 1, want));
}

// Each negative mass is a finding, closed by end. The total must then lie within kMassSumTolerance
// of 1; the negated test makes a NaN total fail too.
void check_masses(Checker& c, const InitialData& d, const StructureMeasures& m) {
  c.begin("masses");
  for (int j = 0; j < m.bodies; ++j)
    if (d.bodies[static_cast<std::size_t>(j)].mass() < 0.0)
      c.fail(body(j) + format(" item %d", initial_data::kBodyMass), "negative mass " + exact_real(d.bodies[static_cast<std::size_t>(j)].mass()));
  c.end();
  const double off = m.totalMass - 1.0;
  if (!(std::fabs(off) <= kMassSumTolerance))
    c.fail(format("body records item %d", initial_data::kBodyMass), "the masses add up to " + exact_real(m.totalMass) +
                                      format(", %.3g away from 1 (allowed %.0e)", off, kMassSumTolerance));
}

// The header's Mmax is the largest body mass, as the run finds it: the largest of 0 and
// the masses, so that a file without a positive mass has 0 there.
void check_largest_mass(Checker& c, const InitialData& d) {
  // Because the test is >=, ties go to the last of the heaviest bodies. Starting from 0 means
  // negative masses never win, and heaviest stays -1 only when no mass is 0 or more. Mmax must
  // match exactly.
  c.begin("largest-mass");
  double largest = 0.0;
  int heaviest = -1;
  for (std::size_t j = 0; j < d.bodies.size(); ++j)
    if (d.bodies[j].mass() >= largest) {
      largest = d.bodies[j].mass();
      heaviest = static_cast<int>(j);
    }
  if (d.Mmax() != largest)
    c.fail(format("header item %d", initial_data::kHeaderMmax), "is " + exact_real(d.Mmax()) + ", but the largest body mass is " +
                                exact_real(largest) + (heaviest >= 0 ? " (" + body(heaviest) + ")" : std::string()));
}

// A vector sum that must vanish, against the largest single term of any component.
void check_vanishing(Checker& c, const std::string& place, const std::string& what, const Vec3& sum, double scale) {
  // Passes when the largest component is at most kCentreTolerance times the scale. For example,
  // with scale 2 and a component of 3e-12, the limit is 2e-12, so it fails as "1.5e-12 times".
  // With scale 0, any nonzero sum fails.
  const double largest = std::max({std::fabs(sum[0]), std::fabs(sum[1]), std::fabs(sum[2])});
  if (largest <= kCentreTolerance * scale) return;
  const std::string relative = scale > 0.0 ? format("%.3g times", largest / scale) : "not within rounding of";
  c.fail(place, what + " add up to (" + short_real(sum[0]) + ", " + short_real(sum[1]) + ", " + short_real(sum[2]) +
                    "), not zero: " + relative + format(" the largest single term (allowed %.0e)", kCentreTolerance));
}

// The header's total momentum items are judged under the momentum check, against the bodies'
// momentum scale.
void check_centre(Checker& c, const InitialData& d, const StructureMeasures& m) {
  c.begin("barycentre");
  check_vanishing(c, items("body records", initial_data::kBodyPosition), "the mass-weighted positions", m.massMoment,
                  m.largestMassMoment);
  c.begin("momentum");
  check_vanishing(c, items("body records", initial_data::kBodyVelocity), "the momenta of the bodies", m.momentum,
                  m.largestMomentum);
  check_vanishing(c, items("header", initial_data::kHeaderVbar), "the header's total momentum items",
                  d.header_vector(initial_data::kHeaderVbar), m.largestMomentum);
}

// The Euclidean norm of the header-minus-bodies difference is compared with
// kAngularMomentumTolerance times the scale. A NaN difference fails, and with a zero scale any
// nonzero difference fails without a ratio.
void check_angular_momentum(Checker& c, const InitialData& d, const StructureMeasures& m) {
  c.begin("angular-momentum");
  const Vec3 header = d.header_vector(initial_data::kHeaderAmom);
  const Vec3 diff{header[0] - m.angularMomentum[0], header[1] - m.angularMomentum[1],
                  header[2] - m.angularMomentum[2]};
  const double off = norm(diff);
  if (off <= kAngularMomentumTolerance * m.angularMomentumScale) return;
  c.fail(items("header", initial_data::kHeaderAmom), "the header gives (" + short_real(header[0]) + ", " + short_real(header[1]) + ", " +
                                  short_real(header[2]) + "), the bodies (" + short_real(m.angularMomentum[0]) +
                                  ", " + short_real(m.angularMomentum[1]) + ", " + short_real(m.angularMomentum[2]) +
                                  ")" +
                                  (m.angularMomentumScale > 0.0
                                       ? format(": they differ by %.3g of the bodies' sum of |m x cross v|",
                                                off / m.angularMomentumScale)
                                       : std::string()) +
                                  format(" (allowed %.0e)", kAngularMomentumTolerance));
}

// Every fixed item of every body record is compared exactly. The check can fail once per item, so
// it closes with end.
void check_body_zeros(Checker& c, const InitialData& d) {
  c.begin("body-zeros");
  for (std::size_t j = 0; j < d.bodies.size(); ++j)
    for (int item = 1; item <= kBodyItems; ++item) {
      const RecordItem& layout = item_at(initial_data::kBody, item);
      if (layout.fixed && d.bodies[j].at(item) != layout.value)
        c.fail(body(static_cast<int>(j)) + format(" item %d (record from line %ld)", item, d.bodies[j].line),
               "is " + exact_real(d.bodies[j].at(item)) + ", must be " + exact_real(layout.value));
    }
  c.end();
}

// Mtot, Runit and Vfac must each be positive; the negated test also rejects NaN. On any failure
// the function returns before dividing by Runit.
void check_units(Checker& c, const InitialData& d) {
  c.begin("units");
  const double Mtot = d.Mtot(), Runit = d.Runit(), Vfac = d.Vfac();
  bool positive = true;
  for (auto [item, value, name] : {std::tuple{initial_data::kTrailerMtot, Mtot, "mass unit Mtot"},
                                   std::tuple{initial_data::kTrailerRunit, Runit, "length unit Runit"},
                                   std::tuple{initial_data::kTrailerVfac, Vfac, "velocity factor Vfac"}}) {
    if (!(value > 0.0)) {
      c.fail(format("trailer item %d", item), std::string("the ") + name + " is " + exact_real(value) +
                                                  ", must be positive");
      positive = false;
    }
  }
  if (!positive) return;
  // With the time unit t = Runit Vfac, G = 1 means G Mtot t^2 / Runit^3 = 1.
  const double one = kGravitationalConstant * Mtot * Vfac * Vfac / Runit;
  if (!(std::fabs(one - 1.0) <= kUnitsTolerance))
    c.fail(format("trailer items %d-%d", initial_data::kTrailerMtot, initial_data::kTrailerVfac),
           "G Mtot t^2 / Runit^3 with t = Runit Vfac is " + exact_real(one) +
                                    format(", not 1 (allowed %.0e): the units do not make G = 1", kUnitsTolerance));
}

// Bodies at the same place, in the program's own words (the count, the first pair in body
// order): their forces are infinite, and no integration can start from them.
void check_same_place(Checker& c, const StructureMeasures& m) {
  // Gives at most one finding: the count of pairs and the first pair, with the indices as stored.
  c.begin("same-place");
  const BodyPairs& p = m.pairs.samePlace;
  if (p.count > 0) c.fail(format("bodies %d and %d", p.i, p.j), same_place_text(p));
}

// Above kOverlapCountLimit, the count reads "more than" the limit and the deepest pair is "the
// deepest found". A count of 1 reads "1 pair".
void check_overlap(Checker& c, const StructureMeasures& m) {
  c.begin("overlap");
  const BodyPairs& p = m.pairs.overlaps;
  if (p.count == 0) return;
  const std::string count = p.count > kOverlapCountLimit
                                ? format("more than %lld pairs", static_cast<long long>(kOverlapCountLimit))
                                : format("%lld pair%s", static_cast<long long>(p.count), p.count == 1 ? "" : "s");
  c.fail(format("bodies %d and %d", p.i, p.j),
         count + " of bodies overlap at the start; the deepest" + (p.count > kOverlapCountLimit ? " found" : "") +
             ": distance " + short_real(p.distance) + ", radii adding up to " + short_real(m.pairs.overlapRadiusSum));
}

// The pair's indices are stored 0-based and are printed 1-based.
void check_collision_courses(Checker& c, const StructureMeasures& m) {
  c.begin("collision-course");
  const CollisionCourses& k = m.collisions;
  if (k.pairs > 0) c.fail(format("bodies %d and %d", k.first.i + 1, k.first.j + 1), collision_course_finding(k));
}

// For example, ringBodies 6 against 5 records reads "the 2 rings hold 1 + 5 = 6 bodies, the
// initial-data file 5".
void check_rings(Checker& c, const InitialData& d, const RingMembership& r) {
  c.begin("ring-count");
  const long n = static_cast<long>(d.bodies.size());
  if (r.ringBodies != n)
    c.fail("rngtbout.dat", format("the %zu ring%s hold 1 + %ld = %ld bodies, the initial-data file %ld", r.rings.size(),
                                  r.rings.size() == 1 ? "" : "s", r.ringBodies - 1, r.ringBodies, n));
  c.begin("ring-masses");
  const double Mtot = d.Mtot();
  // Expects ringOfBody to hold an entry for every body record, as assign_rings gives when called
  // with that count. Body 0 and kNoRing bodies are skipped.
  for (std::size_t j = 0; j < d.bodies.size(); ++j) {
    const int ring = r.ringOfBody[j];
    if (ring < 1) continue;
    const double Mbr = r.rings[static_cast<std::size_t>(ring - 1)].Mbr;
    const double kg = d.bodies[j].mass() * Mtot;
    // The body's mass in kg must lie within kRingMassTolerance, relative to the ring's Mbr, of
    // Mbr. If Mbr is 0, only exactly 0 passes.
    if (!(std::fabs(kg - Mbr) <= kRingMassTolerance * std::fabs(Mbr)))
      c.fail(body(static_cast<int>(j)) + format(" item %d (record from line %ld)", initial_data::kBodyMass, d.bodies[j].line),
             format("mass %s times Mtot is %s kg, but ring %d has bodies of %s kg", exact_real(d.bodies[j].mass()).c_str(),
                    short_real(kg).c_str(), ring, short_real(Mbr).c_str()));
  }
  c.end();
}

}  // namespace

// The overflow line from end carries the check's name, so it counts here as well.
bool CheckReport::failed(const std::string& check) const {
  return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) { return f.check == check; });
}

// The call order fixes the order of checks and of findings: 14 checks without a ring summary, and
// 16 with one.
CheckReport check_structure(const InitialData& data, const StructureMeasures& measures, const RingMembership* rings) {
  CheckReport report;
  Checker c(report);
  check_record_count(c, data);
  check_constants(c, data);
  check_ncub(c, data);
  check_masses(c, data, measures);
  check_largest_mass(c, data);
  check_centre(c, data, measures);
  check_angular_momentum(c, data, measures);
  check_body_zeros(c, data);
  check_units(c, data);
  check_same_place(c, measures);
  check_overlap(c, measures);
  check_collision_courses(c, measures);
  if (rings != nullptr) check_rings(c, data, *rings);
  report.notChecked = unchecked_items();
  return report;
}

// Every finding is printed. The failed checks' names are listed once each, in order of first
// failure. For example, 3 findings for masses and 1 for units, with no rings, give "2 of 14 checks
// failed: masses, units".
std::string checks_text(const CheckReport& report) {
  std::string out = section("Checks");
  std::vector<std::string> failed;
  for (const Finding& f : report.findings) {
    out += "  FAILED " + f.check + ": " + f.place + ": " + f.message + "\n";
    if (std::find(failed.begin(), failed.end(), f.check) == failed.end()) failed.push_back(f.check);
  }
  if (failed.empty()) {
    out += format("  all %zu checks hold\n", report.checks.size());
  } else {
    std::string names;
    for (const std::string& n : failed) names += (names.empty() ? "" : ", ") + n;
    out += format("  %zu of %zu checks failed: ", failed.size(), report.checks.size()) + names + "\n";
  }
  for (const std::string& item : report.notChecked) out += "  not checked: " + item + "\n";
  return out;
}

}  // namespace korvane2::inspect
