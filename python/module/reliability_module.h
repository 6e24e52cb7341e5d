// The Monte Carlo simulation of a design file's reliability block for the
// Python package: runs of samples as dicts of numpy arrays, their merge and
// their summary.
#pragma once

#include <pybind11/pybind11.h>

namespace lamso5::python {

void defineReliability(pybind11::module_& module);

}  // namespace lamso5::python
