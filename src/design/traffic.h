// Traffic over the years: repetitions growing at a compound rate, the
// damage they accumulate, and the life at which it reaches 1.
#pragma once

namespace lamso5::design {

// The repetitions of years [0, t) relative to the first year's:
// ((1 + r)^t - 1) / r, or t without growth; t need not be whole.
double cumulativeTrafficFactor(double growthRate, double years);

// The years t at which firstYearDamage x cumulativeTrafficFactor(r, t)
// reaches 1: ln(1 + r / D1) / ln(1 + r), or 1 / D1 without growth;
// +infinity when D1 is 0.
double lifeYears(double firstYearDamage, double growthRate);

}  // namespace lamso5::design
