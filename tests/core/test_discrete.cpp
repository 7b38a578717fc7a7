// The discrete draws' log k! table against its published digest (computed by
// the system's sha256sum), the cases a stream cannot reach (chosen uniforms
// from a scripted engine), the mixtures' order of draws, and the engine
// methods.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include <vemo/vemo.h>

// Gives the uniforms it is handed, in order, and counts them.
struct Scripted {
  std::vector<double> us;
  size_t used = 0;
  double random() { return us.at(used++); }
};

// SHA-256 of the 126 table values as little-endian doubles, or "" when the
// tool is missing.
static std::string table_digest() {
  char path[] = "/tmp/vemo-lf-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "wb");
  for (int k = 0; k < vemo::detail::LOG_FACTORIAL_TABLE_SIZE; ++k) {
    const double v = vemo::dist_log_factorial(k);
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    unsigned char bytes[8];
    for (int b = 0; b < 8; ++b) bytes[b] = static_cast<unsigned char>(bits >> (8 * b));
    std::fwrite(bytes, 1, 8, f);
  }
  std::fclose(f);
  const std::string command = std::string("sha256sum ") + path + " 2> /dev/null";
  FILE* p = popen(command.c_str(), "r");
  char hex[65] = {0};
  const bool ok = p != nullptr && std::fscanf(p, "%64s", hex) == 1;
  if (p != nullptr) pclose(p);
  std::remove(path);
  return ok ? std::string(hex) : std::string();
}

int main() {
  const std::string digest = table_digest();
  if (digest.empty()) {
    std::printf("note: sha256sum not found; table digest not checked\n");
  } else {
    CHECK(digest == "701d2129400310ed9ed9ed0bca00d8a9cd90426df89f5e978e4da8adeb50da02",
          "log k! table digest");
  }
  CHECK(vemo::dist_log_factorial(0) == 0.0 && vemo::dist_log_factorial(1) == 0.0, "log 0! = log 1! = 0");

  // HRUA: a try with U = 0 and V = 0.5 gives a NaN candidate, which is
  // rejected like any other outside the hat; the draw goes on as if the try
  // had not happened.
  {
    const std::vector<double> rest = {0.3, 0.52, 0.7, 0.41, 0.9, 0.45, 0.2, 0.6};
    Scripted plain{rest};
    Scripted with_nan{rest};
    with_nan.us.insert(with_nan.us.begin(), {0.0, 0.5});
    const int64_t a = vemo::hypergeometric_hrua(plain, 50, 50, 20);
    const int64_t b = vemo::hypergeometric_hrua(with_nan, 50, 50, 20);
    CHECK(a == b && with_nan.used == plain.used + 2, "HRUA rejects a NaN candidate");
  }

  // Geometric search: for p = 0.7 the running sum stops growing below
  // 1 - 2^-53, where the draw stops (at trial 32) instead of looping.
  {
    Scripted top{{1.0 - 1.0 / 9007199254740992.0}};
    CHECK(vemo::geometric_search(top, 0.7) == 32 && top.used == 1, "geometric search stops at a stall");
  }

  // Logseries: V = 0 below q^2 starts over.
  {
    Scripted s{{0.0, 0.5, 0.3, 0.9}};
    const double x = vemo::dist_logseries(s, 0.9);
    Scripted t{{0.3, 0.9}};
    CHECK(x == vemo::dist_logseries(t, 0.9) && s.used == 4, "logseries starts over at V = 0");
  }

  // The mixtures in their order of draws: an exponential for the geometric's
  // inversion, then ceil(-E / log1p(-p)); a gamma, then a Poisson of it times
  // the odds (the gamma drawn even at p = 1).
  {
    vemo::pcg64 g(17), twin(17);
    int mismatches = 0;
    for (double p : {0.3, 0.01, 1e-6, 1e-20}) {
      for (int i = 0; i < 200; ++i) {
        const double want = std::ceil(-twin.exponential() / std::log1p(-p));
        mismatches += g.geometric(p) != (want == 0.0 ? 1.0 : want);
      }
    }
    CHECK(mismatches == 0, "geometric inversion from one exponential");
    for (double r : {0.5, 1.0, 3.0, 100.0}) {
      for (double p : {0.01, 0.5, 1.0}) {
        for (int i = 0; i < 200; ++i) {
          const double mean = vemo::detail::rounded(twin.gamma(r) * ((1.0 - p) / p));
          mismatches += g.negative_binomial(r, p) != twin.poisson(mean);
        }
      }
    }
    CHECK(mismatches == 0, "negative binomial from a gamma and a Poisson");
    CHECK(std::memcmp(&g.state(), &twin.state(), sizeof(vemo::Pcg64State)) == 0, "same position");
  }

  // Engine methods are the free functions, and the kept set-ups change no
  // value: one run with them against fresh ones, parameters alternating.
  {
    vemo::pcg64 a(5), b(5);
    vemo::BinomialSetups setups;
    int mismatches = 0;
    const int64_t sizes[] = {20, 1000, 1000, 61, 0, 2147483647};
    const double probs[] = {0.3, 0.7, 0.7, 0.5, 0.2, 0.4};
    for (int i = 0; i < 3000; ++i) {
      const int j = i % 6;
      mismatches += a.binomial(sizes[j], probs[j]) != vemo::dist_binomial(b, sizes[j], probs[j], setups);
    }
    CHECK(mismatches == 0, "kept binomial set-ups change no value");
    int64_t out_a[4], out_b[4];
    const double p4[] = {0.1, 0.2, 0.3, 0.4};
    for (int i = 0; i < 100; ++i) {
      a.multinomial(1000, p4, 4, out_a);
      vemo::dist_multinomial(b, 1000, p4, 4, out_b);
      mismatches += std::memcmp(out_a, out_b, sizeof out_a) != 0;
      mismatches += out_a[0] + out_a[1] + out_a[2] + out_a[3] != 1000;
      mismatches += a.hypergeometric(50, 50, 20) != vemo::dist_hypergeometric(b, 50, 50, 20);
      mismatches += a.logseries(0.9) != vemo::dist_logseries(b, 0.9);
    }
    CHECK(mismatches == 0, "PCG64 engine methods");
    vemo::mt19937 m, n;
    for (int i = 0; i < 200; ++i) {
      mismatches += m.poisson(i % 2 ? 4.0 : 1000.0) != vemo::dist_poisson(n, i % 2 ? 4.0 : 1000.0);
      mismatches += m.binomial_btpe(0, 0.5) != vemo::dist_binomial_btpe(n, 0, 0.5);
    }
    CHECK(mismatches == 0, "MT19937 engine methods");
    CHECK(std::memcmp(&m.state(), &n.state(), sizeof(vemo::MtState)) == 0, "MT positions agree");
  }
  return check_report();
}
