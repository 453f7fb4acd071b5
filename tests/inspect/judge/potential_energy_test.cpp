// The potential energy: the generic kernel bit for bit against a literal loop over all
// pairs written from the stated order of operations, on small random sets with equal
// distances and bodies at the same place, and with squared distances beyond a float's
// range; every vector kernel the processor has bit for bit against the generic one (one
// it lacks is reported as skipped); the same bits for one and two threads; and the value
// of a hand-worked configuration.
#include <gtest/gtest.h>
#include <omp.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "inspect/judge/compensated_sum.hpp"
#include "inspect/judge/potential_energy.hpp"
#include "support/thread_count_guard.hpp"

namespace korvane2::inspect {
namespace {

struct Bodies {
  std::vector<Vec3> position;
  std::vector<double> mass, radius;
  void add(const Vec3& x, double m) {
    position.push_back(x);
    mass.push_back(m);
    radius.push_back(0.0);
  }
  BodyPlaces places() const { return {position, mass, radius}; }
};

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The judge: the order of operations as potential_energy.hpp states it, pair by pair.
double literal_potential(const Bodies& b) {
  std::vector<std::size_t> massive;
  for (std::size_t k = 0; k < b.mass.size(); ++k)
    if (b.mass[k] > 0.0) massive.push_back(k);
  CompensatedSum W;
  for (std::size_t a = 0; a < massive.size(); ++a) {
    double part[kPotentialLanes] = {}, sum[kPotentialLanes] = {}, carry[kPotentialLanes] = {};
    int count[kPotentialLanes] = {};
    const auto two_sum = [&](std::size_t lane) {
      const double s = sum[lane] + part[lane], bp = s - sum[lane];
      carry[lane] += (sum[lane] - (s - bp)) + (part[lane] - bp);
      sum[lane] = s;
      part[lane] = 0.0;
      count[lane] = 0;
    };
    const Vec3& xa = b.position[massive[a]];
    for (std::size_t c = a + 1; c < massive.size(); ++c) {
      const Vec3& xc = b.position[massive[c]];
      const double dx = xa[0] - xc[0], dy = xa[1] - xc[1], dz = xa[2] - xc[2];
      const double q = (dx * dx + dy * dy) + dz * dz;
      const std::size_t lane = (c - a - 1) % kPotentialLanes;
      const double m = b.mass[massive[c]];
      if (q >= FLT_MIN && q <= FLT_MAX) {
        const double seed = 1.0f / std::sqrt(static_cast<float>(q));
        const double t = q * (seed * seed);
        const double y = seed * (1.875 + t * (0.375 * t - 1.25));
        part[lane] = part[lane] + m * y;
      } else {
        part[lane] += m / std::sqrt(q);
      }
      if (++count[lane] == kPotentialChunk) two_sum(lane);
    }
    for (std::size_t lane = 0; lane < kPotentialLanes; ++lane) two_sum(lane);
    CompensatedSum row;
    for (int k = 0; k < kPotentialLanes; ++k) {
      row.add(sum[k]);
      row.add(carry[k]);
    }
    W.add(-b.mass[massive[a]] * row.value());
  }
  return W.value();
}

// Random bodies in a cube, some massless, some on a lattice, each on a point of its own
// (equal distances), and, with
// `coincident`, one copied onto another.
Bodies random_bodies(int n, std::uint64_t seed, bool coincident) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Bodies b;
  for (int k = 0; k < n; ++k) {
    const Vec3 x = k % 4 == 0 ? Vec3{static_cast<double>(k % 3), static_cast<double>(k % 5), static_cast<double>(k / 15)}
                              : Vec3{u(rng), u(rng), u(rng)};
    b.add(x, k % 9 == 0 ? 0.0 : 0.5 + 0.5 * (u(rng) + 1.0));
  }
  if (coincident && n > 3) b.add(b.position[1], 0.25);
  return b;
}

TEST(InspectPotentialEnergy, GenericKernelIsTheLiteralOrderBitForBit) {
  for (int n : {0, 1, 2, 3, 8, 9, 17, 40, 101, 300, 700}) {
    for (bool coincident : {false, true}) {
      const Bodies b = random_bodies(n, static_cast<std::uint64_t>(n) * 2 + coincident, coincident);
      const double want = literal_potential(b);
      EXPECT_EQ(bits(potential_energy(b.places(), KernelPath::kGeneric)), bits(want))
          << n << (coincident ? " with a copied body" : "");
    }
  }
}

class InspectKernelPath : public ::testing::TestWithParam<KernelPath> {};

TEST_P(InspectKernelPath, GivesTheGenericKernelsBits) {
  if (!kernel_path_available(GetParam())) GTEST_SKIP() << "this processor lacks the kernel's instructions";
  for (int n : {2, 9, 16, 17, 63, 700, 1500}) {
    const Bodies b = random_bodies(n, static_cast<std::uint64_t>(n) + 100, n % 2 == 1);
    EXPECT_EQ(bits(potential_energy(b.places(), GetParam())), bits(potential_energy(b.places(), KernelPath::kGeneric)))
        << n;
  }
}

std::string kernel_name(const ::testing::TestParamInfo<KernelPath>& kernel) {
  switch (kernel.param) {
    case KernelPath::kAvx2: return "Avx2";
    case KernelPath::kAvx512: return "Avx512";
    default: return "Auto";
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, InspectKernelPath,
                         ::testing::Values(KernelPath::kAvx2, KernelPath::kAvx512, KernelPath::kAuto),
                         kernel_name);

TEST(InspectPotentialEnergy, OneAndTwoThreadsGiveTheSameBits) {
  const Bodies b = random_bodies(3000, 7, false);  // enough bodies to share among threads
  testing::ThreadCountGuard guard;
  omp_set_num_threads(1);
  const double one = potential_energy(b.places());
  omp_set_num_threads(2);
  const double two = potential_energy(b.places());
  EXPECT_EQ(bits(one), bits(two));
  EXPECT_EQ(bits(one), bits(potential_energy(b.places(), KernelPath::kGeneric)));
}

// Pairs whose squared distance is beyond a float's range (below 1.2e-38 or above
// 3.4e38) take the square root and division: bodies 1e-160 apart (a square that is not
// even a normal double) and 1e-20 apart, each pair dominating W as 1/distance; a body
// 1e20 away, whose terms are far below W's last digit; and a copied body (an infinite
// term, and a sum that is not finite).
TEST(InspectPotentialEnergy, SquaresBeyondTheFloatRangeAreDividedExactly) {
  for (double apart : {1e-160, 1e-20}) {
    Bodies b;
    b.add({0.0, 0.0, 0.0}, 1.0);
    b.add({0.0, apart, 0.0}, 1.0);  // beside body 1, in the first vector of its row
    for (int k = 1; k <= 20; ++k) b.add({static_cast<double>(k), 0.0, 0.0}, 1.0);
    b.add({0.0, 0.0, 1e20}, 1.0);
    const double near = potential_energy(b.places(), KernelPath::kGeneric);
    EXPECT_EQ(bits(near), bits(literal_potential(b))) << apart;
    // The square of 1e-160 keeps only about 11 bits.
    EXPECT_NEAR(near * apart, -1.0, 1e-3) << apart;
    for (KernelPath path : {KernelPath::kAvx2, KernelPath::kAvx512}) {
      if (kernel_path_available(path)) {
        EXPECT_EQ(bits(potential_energy(b.places(), path)), bits(near)) << apart;
      }
    }
    b.add({7.0, 0.0, 0.0}, 1.0);  // on body 9
    EXPECT_FALSE(std::isfinite(potential_energy(b.places()))) << apart;
  }
}

// The float seed and its series step leave each term within a few units in the last
// place: the sum agrees with one of correctly rounded terms to far better than the 11
// digits the summary shows.
TEST(InspectPotentialEnergy, AgreesWithCorrectlyRoundedTerms) {
  const Bodies b = random_bodies(2000, 11, false);
  long double exact = 0.0L;
  for (std::size_t i = 0; i < b.mass.size(); ++i)
    for (std::size_t j = i + 1; j < b.mass.size(); ++j) {
      if (!(b.mass[i] > 0.0 && b.mass[j] > 0.0)) continue;
      const Vec3 &p = b.position[i], &q = b.position[j];
      const long double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
      exact -= static_cast<long double>(b.mass[i]) * b.mass[j] / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  const double w = potential_energy(b.places());
  EXPECT_NEAR(w, static_cast<double>(exact), 1e-14 * std::fabs(static_cast<double>(exact)));
}

// A regular hexagon of unit masses on the unit circle, and a massless body at its centre:
// six sides of 1, six short diagonals of sqrt 3, three long ones of 2.
TEST(InspectPotentialEnergy, HexagonByHand) {
  Bodies b;
  for (int k = 0; k < 6; ++k) b.add({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 0.0}, 1.0);
  b.add({0.0, 0.0, 0.0}, 0.0);
  EXPECT_NEAR(potential_energy(b.places()), -(6.0 + 6.0 / std::sqrt(3.0) + 3.0 / 2.0), 1e-14);
}

}  // namespace
}  // namespace korvane2::inspect
