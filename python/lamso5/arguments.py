"""The package's numeric keyword arguments checked before any work starts:
``jobs`` a whole number of threads, ``tolerance`` a number in the command
line's range."""

import math
import numbers

MAX_JOBS = 1024  # as the command line's --jobs
TOLERANCE_RANGE = (1e-12, 0.1)  # as the command line's --tolerance


def whole_number(value):
    """Whether value is a whole number and not a truth value (True is an int
    to Python, but no count of anything)."""
    return isinstance(value, numbers.Integral) and not isinstance(value, bool) and type(value).__name__ != "bool_"


def jobs_argument(jobs):
    """The number of threads to ask for, 0 for one per processor (None)."""
    if jobs is None:
        return 0
    if not whole_number(jobs):
        raise TypeError(f"jobs: {jobs!r} is not a whole number of threads (1 to {MAX_JOBS})")
    if not 1 <= jobs <= MAX_JOBS:
        raise ValueError(f"jobs: {jobs} is not a number of threads (1 to {MAX_JOBS})")
    return int(jobs)


def tolerance_argument(tolerance):
    """The converged engine's tolerance as a float within its range."""
    low, high = TOLERANCE_RANGE
    if isinstance(tolerance, bool) or not isinstance(tolerance, numbers.Real):
        raise TypeError(f"tolerance: {tolerance!r} is not a number ({low:g} to {high:g})")
    value = float(tolerance)
    if not (math.isfinite(value) and low <= value <= high):
        raise ValueError(f"tolerance: {tolerance!r} lies outside {low:g} to {high:g}")
    return value
