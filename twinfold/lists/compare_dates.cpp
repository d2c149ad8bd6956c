#include "twinfold/lists/compare_dates.h"

namespace {

int Order(int a, int b) { return a < b ? 1 : (a > b ? -1 : 0); }

int SecondsOfDay(const FileInf& f) { return f.Hour * 3600 + f.Minute * 60 + f.Second; }

}  // namespace

int CompareDates(const FileInf& a, const FileInf& b) {
    if (int r = Order(a.Year, b.Year)) return r;
    if (int r = Order(a.Month, b.Month)) return r;
    if (int r = Order(a.Day, b.Day)) return r;
    const int ta = SecondsOfDay(a), tb = SecondsOfDay(b);
    if (tb - ta > DateTolerance) return 1;
    if (ta - tb > DateTolerance) return -1;
    return 0;
}
