// A Chebyshev series summed at many points at once, in the widest vector
// lanes the processor offers: the interpolated kernels at the grid's nodes.
#pragma once

namespace lamso5::converged {

// out[k] = sum_i a[i] T_i(t_k), t_k = scale m[k] + shift, for 0 <= k < count
// (terms >= 2), by Clenshaw's recurrence in every lane.
void chebyshevSums(const double* a, int terms, double scale, double shift, const double* m, int count, double* out);

}  // namespace lamso5::converged
