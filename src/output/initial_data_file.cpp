// Initial-data file: header (momentum, angular momentum, fixed values, NB, Ncub), the
// body records (mass, barycentric position and velocity, six zeros, radius, zero) and
// the trailer (Ntail, NB, the mass, length and velocity units, ten zeros).
#include "output/initial_data_file.hpp"

#include <algorithm>
#include <new>
#include <vector>

#include <omp.h>

#include "state/unit_numbers.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/record_buffer.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

namespace {

// Body records are laid out in parallel, a batch at a time, and written in their order;
// a record's lines depend only on its item kinds, so the bytes are those of one writer.
constexpr int kBodiesPerBatch = 8192;

void write_header(textio::FreeFormatWriter& w, const Parameters& par, const Constants& con, const RingLoop& loop,
                  const Structure& s) {
  w.begin_record();
  const double zero = con.Zero;
  for (double v : {zero, s.Mmax, zero, zero, s.Vbar[0], s.Vbar[1], s.Vbar[2], s.Amom[0], s.Amom[1], s.Amom[2],
                   zero, zero, zero, zero, zero, zero, par.Phead})
    w.put_double(v);
  w.put_integer(1);
  w.put_integer(1);
  w.put_integer(loop.NB);
  w.put_double(s.Hd1);
  w.put_double(s.Hd2);
  w.put_double(s.Hd3);
  w.put_integer(s.Ncub);
  w.end_record();
}

// Puts a value; where `kept` is given, keeps what its text reads back as.
void put_value(textio::FreeFormatWriter& w, double value, double* kept) {
  if (kept != nullptr)
    *kept = w.put_double_read_back(value);
  else
    w.put_double(value);
}

void write_body(textio::FreeFormatWriter& w, double zero, const Structure& s, int j, WrittenBodies* kept) {
  const std::size_t b = static_cast<std::size_t>(j - 1);
  auto at = [&](std::vector<double> WrittenBodies::*values, std::size_t i) {
    return kept != nullptr ? &(kept->*values)[i] : nullptr;
  };
  w.begin_record();
  put_value(w, s.Mb[j], at(&WrittenBodies::mass, b));
  for (std::size_t k = 0; k < 3; ++k) put_value(w, s.Xs.v[j][k], at(&WrittenBodies::position, 3 * b + k));
  for (std::size_t k = 0; k < 3; ++k) put_value(w, s.Vs.v[j][k], at(&WrittenBodies::velocity, 3 * b + k));
  for (int k = 0; k < 6; ++k) w.put_double(zero);
  put_value(w, s.Rad[j], at(&WrittenBodies::radius, b));
  w.put_double(zero);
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
        for (int j = begin; j < end; ++j) write_body(w, con.Zero, s, j, kept);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
      }
    }
    if (outOfMemory) throw std::bad_alloc();
    for (const auto& buffer : parts) unit.write_bytes(buffer.bytes().data(), buffer.bytes().size());
  }
}

void write_trailer(textio::FreeFormatWriter& w, const Parameters& par, const RingLoop& loop, const Structure& s) {
  w.begin_record();
  w.put_integer(par.Ntail);
  w.put_integer(loop.NB);
  w.put_double(s.Mtot);
  w.put_double(s.Runit);
  w.put_double(s.Vfac);
  for (int k = 0; k < 10; ++k) w.put_integer(0);
  w.end_record();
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
  write_header(w, par, con, loop, str);
  write_bodies(unit, con, loop, str, kept);
  write_trailer(w, par, loop, str);
  table.close_unit(kInitialDataUnit);
}

}  // namespace korvane2
