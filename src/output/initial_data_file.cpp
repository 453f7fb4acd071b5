// Initial-data file: the header, the body records and the trailer, item by item as the
// layout of state/initial_data_layout.hpp gives them, the fixed items from its table.
#include "output/initial_data_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include <omp.h>

#include "state/initial_data_layout.hpp"
#include "state/unit_numbers.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/record_buffer.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

namespace {

using namespace initial_data;

// Body records are laid out in parallel, a batch at a time, and written in their order;
// a record's lines depend only on its item kinds, so the bytes are those of one writer.
constexpr int kBodiesPerBatch = 8192;

// A header or trailer record: each item as its kind, an integer item from its value
// held exactly as a double.
template <std::size_t N>
void write_record(textio::FreeFormatWriter& w, const std::array<RecordItem, N>& layout,
                  const std::array<double, N>& values) {
  w.begin_record();
  for (std::size_t i = 0; i < N; ++i) {
    if (layout[i].kind == ItemKind::kInteger) w.put_integer(static_cast<std::int32_t>(values[i]));
    else w.put_double(values[i]);
  }
  w.end_record();
}

void write_header(textio::FreeFormatWriter& w, const Parameters& par, const RingLoop& loop, const Structure& s) {
  auto v = fixed_values(kHeader);
  v[kHeaderMmax - 1] = s.Mmax;
  for (int k = 0; k < 3; ++k) {
    v[static_cast<std::size_t>(kHeaderVbar - 1 + k)] = s.Vbar[static_cast<std::size_t>(k)];
    v[static_cast<std::size_t>(kHeaderAmom - 1 + k)] = s.Amom[static_cast<std::size_t>(k)];
  }
  v[kHeaderPhead - 1] = par.Phead;
  v[kHeaderNB - 1] = loop.NB;
  v[kHeaderNcub - 1] = s.Ncub;
  write_record(w, kHeader, v);
}

// Every item of a body record is a double; the fixed ones are laid out once.
constexpr std::array<double, kBodyItems> kBodyFixedValues = fixed_values(kBody);

// Writes body j; where `kept` is given, keeps what the texts of its mass, position,
// velocity and radius read back as.
void write_body(textio::FreeFormatWriter& w, const Structure& s, int j, WrittenBodies* kept) {
  auto v = kBodyFixedValues;
  v[kBodyMass - 1] = s.Mb[static_cast<std::size_t>(j)];
  for (int k = 1; k <= 3; ++k) {
    v[static_cast<std::size_t>(kBodyPosition - 2 + k)] = s.Xs(j, k);
    v[static_cast<std::size_t>(kBodyVelocity - 2 + k)] = s.Vs(j, k);
  }
  v[kBodyRadius - 1] = s.Rad[static_cast<std::size_t>(j)];
  w.begin_record();
  if (kept == nullptr) {
    for (double value : v) w.put_double(value);
  } else {
    const std::size_t b = static_cast<std::size_t>(j - 1);
    std::array<double*, kBodyItems> keep{};
    keep[kBodyMass - 1] = &kept->mass[b];
    for (std::size_t k = 0; k < 3; ++k) {
      keep[kBodyPosition - 1 + k] = &kept->position[3 * b + k];
      keep[kBodyVelocity - 1 + k] = &kept->velocity[3 * b + k];
    }
    keep[kBodyRadius - 1] = &kept->radius[b];
    for (std::size_t i = 0; i < kBodyItems; ++i) {
      if (keep[i] != nullptr) *keep[i] = w.put_double_read_back(v[i]);
      else w.put_double(v[i]);
    }
  }
  w.end_record();
}

void write_bodies(textio::Unit& unit, const Constants& con, const RingLoop& loop, const Structure& s,
                  WrittenBodies* kept) {
  if (kept != nullptr) {
    const std::size_t NB = static_cast<std::size_t>(loop.NB);
    for (std::vector<double>* a : {&kept->mass, &kept->radius}) a->assign(NB, 0.0);
    for (std::vector<double>* a : {&kept->position, &kept->velocity}) a->assign(3 * NB, 0.0);
  }
  const int threads = std::max(1, omp_get_max_threads());
  std::vector<textio::RecordBuffer> parts(static_cast<std::size_t>(threads));
  for (int first = con.Ibeg; first <= loop.NB; first += kBodiesPerBatch) {
    const int last = std::min(loop.NB, first + kBodiesPerBatch - 1);
    const int count = last - first + 1;
    // Memory running out while a part grows is carried out of the parallel region as a
    // flag, since no exception may leave it.
    bool outOfMemory = false;
#pragma omp parallel for schedule(static, 1) num_threads(threads) reduction(|| : outOfMemory)
    for (int part = 0; part < threads; ++part) {
      try {
        textio::RecordBuffer& buffer = parts[static_cast<std::size_t>(part)];
        buffer.clear();
        textio::FreeFormatWriter w(buffer);
        const int begin = first + static_cast<int>(static_cast<long>(count) * part / threads);
        const int end = first + static_cast<int>(static_cast<long>(count) * (part + 1) / threads);
        for (int j = begin; j < end; ++j) write_body(w, s, j, kept);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
      }
    }
    if (outOfMemory) throw std::bad_alloc();
    for (const auto& buffer : parts) unit.write_bytes(buffer.bytes().data(), buffer.bytes().size());
  }
}

void write_trailer(textio::FreeFormatWriter& w, const Parameters& par, const RingLoop& loop, const Structure& s) {
  auto v = fixed_values(kTrailer);
  v[kTrailerNtail - 1] = par.Ntail;
  v[kTrailerNB - 1] = loop.NB;
  v[kTrailerMtot - 1] = s.Mtot;
  v[kTrailerRunit - 1] = s.Runit;
  v[kTrailerVfac - 1] = s.Vfac;
  write_record(w, kTrailer, v);
}

}  // namespace

void write_initial_data_file(textio::RunContext& ctx, const Parameters& par, const Constants& con, const RingLoop& loop,
                             const Structure& str, const std::string& name, WrittenBodies* kept) {
  auto& table = ctx.units;
  // Written through a temporary file: an earlier initial-data file of the same name is
  // replaced only by a complete one.
  table.open_unit(kInitialDataUnit, name, textio::UnitUse::kReplace, false);
  textio::Unit& unit = *table.unit(kInitialDataUnit);
  textio::FreeFormatWriter w(unit);
  write_header(w, par, loop, str);
  write_bodies(unit, con, loop, str, kept);
  write_trailer(w, par, loop, str);
  table.close_unit(kInitialDataUnit);
}

}  // namespace korvane2
