// Sizes and degrees of freedom of the designs (see the table in the header).
#include "distvariance7/DesignSizes.h"

namespace distvariance {

// Clears out first, so a refused design leaves only design, n, a and b set over the defaults. The
// quotients truncate, so the sizes are exact only when n divides evenly.
bool designSizes(std::int32_t design, std::int32_t n, std::int32_t a, std::int32_t b, DesignSizes& out) {
    out = DesignSizes{};
    out.design = design;
    out.n = n;
    out.a = a;
    out.b = b;
    switch (design) {
    case 1:
        out.terms = 1;
        out.cell = a > 0 ? n / a : 0;
        out.sizeA = out.cell;
        out.df[0] = a - 1;
        out.dfResidual = a * (out.cell - 1);
        return true;
    case 2:
        out.terms = 3;
        // The zero test keeps an empty factor from dividing by zero. With n = 24, a = 2, b = 3 the
        // cell is 4, sizeA 12, sizeB 8 and df 1, 2, 2 and 18, adding up to n - 1 = 23.
        out.cell = a * b > 0 ? n / (a * b) : 0;
        out.sizeA = out.cell * b;
        out.sizeB = a * out.cell;
        out.df[0] = a - 1;
        out.df[1] = b - 1;
        out.df[2] = (a - 1) * (b - 1);
        out.dfResidual = a * b * (out.cell - 1);
        return true;
    case 3:
    case 4:
        out.terms = 2;
        out.cell = a * b > 0 ? n / (a * b) : 0;
        out.sizeA = out.cell * b;
        out.sizeB = a * out.cell;
        out.df[0] = a - 1;
        // Each of the a higher levels gives b - 1 degrees of freedom: a = 2, b = 3 gives 4.
        out.df[1] = a * b - a;
        out.dfResidual = a * b * (out.cell - 1);
        return true;
    case 5:
        out.terms = 2;
        out.cell = a * b > 0 ? n / (a * b) : 0;
        out.sizeA = b;
        out.sizeB = a;
        out.df[0] = a - 1;
        out.df[1] = b - 1;
        out.dfResidual = (a - 1) * (b - 1);
        return true;
    default:
        return false;
    }
}

} // namespace distvariance
