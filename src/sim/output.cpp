#include "sim/output.h"

#include <charconv>

namespace pekorina::sim {

void appendShortest(std::string& out, double v) {
    char buf[32];  // the longest double takes 24 characters
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

std::string shortest(double v) {
    std::string out;
    appendShortest(out, v);
    return out;
}

}  // namespace pekorina::sim
