// Prints the number display and the prices for values past 2^32 and 2^64, one line each, and
// compares the lines with a file of expected ones. It is built for the desktop (a test) and
// for the browser, where `long` has 32 bits, and run there under Node.js by the web test, so
// any place that squeezes a big number through a `long` shows up as a differing line.
// Usage: numbers_check EXPECTED_FILE   (or --print to write the lines)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/BigInteger.h"
#include "tests/core/FormulaFixture.h"

namespace {

// A short fingerprint of a long decimal text (FNV-1a), so huge prices fit on one line.
std::string fingerprint(const BigInteger& v) {
    const std::string s = v.toString();
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%zu digits, %016llx", s.size(),
                  static_cast<unsigned long long>(h));
    return s.size() <= 40 ? s : buf;
}

std::vector<std::string> lines() {
    std::vector<std::string> out;
    FormulaGame g;
    const char* values[] = {
        "2147483647",           "2147483648",           "4294967295",
        "4294967296",           "4294967297",           "9007199254740993",
        "9223372036854775807",  "9223372036854775808",  "18446744073709551615",
        "18446744073709551616", "18446744073709551617", "123456789012345678901234567890",
        "-4294967296",          "-18446744073709551617"};
    for (bool jpn : {true, false}) {
        g.user.DigitTypeJpn = jpn;
        for (const char* v : values) {
            const BigInteger n = BigInteger::Parse(v);
            for (int digit : {0, 2, 12}) {
                out.push_back(std::string(jpn ? "jp " : "en ") + v + " /" + std::to_string(digit) +
                              ": " + g.f.getDigit(n, digit));
            }
            out.push_back(std::string("int64 ") + v + ": " + std::to_string(n.toInt64Saturated()));
        }
    }
    const long long big = 1ll << 40;
    out.push_back("from long long 2^40+1: " + BigInteger(big + 1).toString());
    for (int die : {0, 3, 7}) {
        for (int lv : {1, 33, 100, 1000, 5000}) {
            out.push_back("die " + std::to_string(die) + " lv " + std::to_string(lv) + ": " +
                          fingerprint(g.f.getDicePrise(die, lv)));
        }
    }
    for (int role : {0, 3, 8}) {
        for (int lv : {1, 50, 400}) {
            out.push_back("hand " + std::to_string(role) + " lv " + std::to_string(lv) + ": " +
                          fingerprint(g.f.getHandPrise(role, lv)));
        }
    }
    // Runs of levels priced at once, with every discount a late player holds (eleven passes)
    // and with none, and whether each is the sum of its levels' prices.
    for (int discounts : {0, 1}) {
        FormulaGame d;
        if (discounts) {
            for (int s = 0; s < 4; ++s) {
                d.items.items[static_cast<std::size_t>(s * 11)].id = 12;
                d.own(s * 11);
            }
            for (int n = 0; n < 7; ++n) d.hold(30 + n, 0, 6);
        }
        for (int die : {0, 5, 7}) {
            for (std::int64_t lv : {2047, 30001, 99991}) {
                // As the automatic player asks: a tenth, its first level, the rest.
                const std::pair<std::int64_t, std::int64_t> runs[] = {
                    {lv, lv + 10}, {lv, lv + 1}, {lv + 1, lv + 10}};
                std::vector<BigInteger> priced;
                for (auto [from, to] : runs) priced.push_back(d.f.getDicePriseRun(die, from, to));
                for (std::size_t i = 0; i < priced.size(); ++i) {
                    const auto [from, to] = runs[i];
                    BigInteger each = 0;
                    for (std::int64_t l = from; l < to; ++l)
                        each += d.f.getDicePrise(die, static_cast<int>(l));
                    out.push_back("die " + std::to_string(die) + " run " + std::to_string(from) +
                                  " +" + std::to_string(to - from) +
                                  (discounts ? " discounted: " : ": ") + fingerprint(priced[i]) +
                                  (priced[i] == each ? "" : " (not the levels' sum)"));
                }
            }
        }
    }
    g.level(0, 3000);
    out.push_back("die 0 multi at lv 3000: " + fingerprint(g.f.getMulti(0)));
    out.push_back("multi-buy price, ten levels: " +
                  fingerprint(g.f.getDicePriseMulti(0, false, 1)));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> got = lines();
    if (argc == 2 && std::string(argv[1]) == "--print") {
        for (const std::string& l : got) std::printf("%s\n", l.c_str());
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: numbers_check EXPECTED_FILE | --print\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<std::string> want;
    for (std::string l; std::getline(in, l);) want.push_back(l);
    int bad = 0;
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string a = i < got.size() ? got[i] : "<none>";
        const std::string b = i < want.size() ? want[i] : "<none>";
        if (a != b && bad++ < 10)
            std::printf("line %zu:\n  got  %s\n  want %s\n", i + 1, a.c_str(), b.c_str());
    }
    std::printf("%zu lines, %d differ\n", got.size(), bad);
    return bad ? 1 : 0;
}
