// The traffic growth factor and the life from it, in closed form.
#include "design/traffic.h"

#include <cmath>
#include <limits>

namespace lamso5::design {

double cumulativeTrafficFactor(double r, double years) {
  if (r == 0) return years;
  // expm1 and log1p keep small rates exact.
  return std::expm1(years * std::log1p(r)) / r;
}

double lifeYears(double firstYearDamage, double r) {
  if (!(firstYearDamage > 0)) return std::numeric_limits<double>::infinity();
  if (r == 0) return 1 / firstYearDamage;
  // Traffic that dies away may never bring the damage to 1.
  if (1 + r / firstYearDamage <= 0) return std::numeric_limits<double>::infinity();
  return std::log1p(r / firstYearDamage) / std::log1p(r);
}

}  // namespace lamso5::design
