// Report lines of the collision-course search, in the words of the other summary lines.
#include "inspect/judge/collision_course_text.hpp"

#include "inspect/judge/text_format.hpp"

namespace korvane2::inspect {

std::string collision_course_lines(const CollisionCourses& k) {
  // periodBody is 0-based and printed one higher; a negative periodBody means no body was bound to
  // body 1, so the period shown is ring 1's instead.
  const std::string period =
      k.periodBody >= 0
          ? format("the shortest period (body %d about body 1: %.6e)", k.periodBody + 1, k.period)
          : format("ring 1's period (%.6e: no body is bound to body 1)", k.period);
  // The horizon is the chosen period divided by kHorizonPerPeriod, and the text reads it back as
  // that fraction.
  std::string out = report_line("collision-course horizon",
                                format("%.6e time units = 1/%d of ", k.horizon, kHorizonPerPeriod) + period);
  out += report_line("  motion", format("Kepler orbits about body 1 as chords of 1/%d of that period; body 1 on a "
                                        "straight line",
                                        kChordsPerPeriod));
  // The count is cast to long long so that it matches %lld whatever its own integer type is.
  out += report_line("  pairs on collision course",
                     format("%lld (closer than the sum of their radii)", static_cast<long long>(k.pairs)));
  return out;
}

std::string collision_course_finding(const CollisionCourses& k) {
  const ChordApproach& a = k.first;
  // A count of 1 gives "pair", any other count "pairs". The reach wording depends on whether the
  // first pair's reach is its radii sum or the zero-radius fraction of the distance from body 1.
  return format("%lld pair%s of bodies come closer than the sum of their radii within %.4e time units; the first "
                "at t = %.4e time units (%.4g of the shortest period): distance ",
                static_cast<long long>(k.pairs), k.pairs == 1 ? "" : "s", k.horizon, k.firstTime,
                k.firstTime / k.period) +
         short_real(a.distance) +
         (a.radii ? ", radii adding up to " + short_real(a.reach)
                  : format(", both radii 0: %.0e of their distance from body 1 is ", kZeroRadiusReach) +
                        short_real(a.reach));
}

}  // namespace korvane2::inspect
