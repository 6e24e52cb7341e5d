// The design analysis for the Python package: a design file's text in, the
// command line's JSON out, and the strain over a load group's plan area.
#pragma once

#include <pybind11/pybind11.h>

namespace lamso5::python {

void defineDesign(pybind11::module_& module);

}  // namespace lamso5::python
