"""lamso5: layered elastic analysis of pavement structures.

    problem = lamso5.Problem.from_dict({...})     # the problem file's keys
    problems = lamso5.load("fivelayr.dat")        # problem files, data files
    result = lamso5.analyze(problem)              # result["SZZ"][depth, point]
    lamso5.CONVENTIONS                            # signs: tension positive, z and UZ downward
    results = lamso5.analyze_many(problems, jobs=8)
    fit = lamso5.backcalc(structure, offsets, deflections, radius=150, force=40)
    drops = lamso5.read_drops("survey.F25")       # F25, PDDX, drops CSV
    fits = lamso5.backcalc_many(structure, drops, jobs=8)
    lamso5.plot.moduli(fits)
    lamso5.plot.basin_fit(fit)
    result = lamso5.damage("design.json")         # critical strains, damage, life, thickness
    lamso5.plot.damage(result); lamso5.plot.critical(result)
    sim = lamso5.reliability("design.json")       # Monte Carlo of its "reliability" block
"""

from collections.abc import Iterable, Mapping
from typing import Any, Optional, Union

from . import _lamso5, plot
from .arguments import jobs_argument, tolerance_argument
from .backcalc import Fit, backcalc, backcalc_many, read_drops
from .design import Damage, damage
from .errors import AnalysisError, PlausibilityWarning, ProblemError
from .problem import Problem, load
from .monte_carlo import Reliability, Samples, merge_samples, reliability, reliability_samples
from .result import CONVENTIONS, QUANTITIES, Result, table

DEFAULT_TOLERANCE = _lamso5.DEFAULT_TOLERANCE
__version__ = _lamso5.__version__

__all__ = ["AnalysisError", "PlausibilityWarning", "CONVENTIONS", "Damage", "Fit", "Problem", "ProblemError", "QUANTITIES", "Result", "DEFAULT_TOLERANCE",
           "analyze", "analyze_many", "backcalc", "backcalc_many", "damage", "load", "plot",
           "read_drops", "__version__", "Reliability", "Samples", "merge_samples", "reliability",
           "reliability_samples"]


def _problem(problem: Union[Problem, Mapping[str, Any]]) -> Problem:
    if isinstance(problem, Problem):
        return problem
    if isinstance(problem, Mapping):
        return Problem.from_dict(problem)
    raise TypeError(f"a Problem (or a dict with a problem file's keys) is expected, not {type(problem).__name__}")


def analyze(problem: Union[Problem, Mapping[str, Any]], engine: Optional[str] = None,
            tolerance: float = DEFAULT_TOLERANCE) -> Result:
    """The problem analysed by the engine named ("classic" or "converged");
    without one, by the engine the problem file names (else the converged
    engine), a classic data file's data set by the classic engine. The
    tolerance applies to the converged engine. The Result's values are in
    the problem's units, signed as lamso5.CONVENTIONS says (tension
    positive, z and UZ downward). Raises AnalysisError with the command
    line's message when the engine refuses the problem."""
    return Result(_lamso5.analyze(_problem(problem)._core, engine, tolerance_argument(tolerance)))


def analyze_many(problems: Iterable[Union[Problem, Mapping[str, Any]]], jobs: Optional[int] = None,
                 engine: Optional[str] = None, tolerance: float = DEFAULT_TOLERANCE,
                 errors: str = "raise") -> list[Union[Result, AnalysisError]]:
    """Every problem analysed as analyze does, on ``jobs`` threads (default:
    one per processor) with the interpreter lock released; the results in
    the problems' order. With errors="raise" the first refused problem
    raises its AnalysisError (its ``index`` in the list); with
    errors="return" its place in the list holds that AnalysisError. Signs
    as lamso5.CONVENTIONS."""
    if errors not in ("raise", "return"):
        raise ValueError(f'errors: {errors!r} is not one of "raise" and "return"')
    threads, tolerance = jobs_argument(jobs), tolerance_argument(tolerance)
    cores = [_problem(problem)._core for problem in problems]
    outcomes = _lamso5.analyze_many(cores, engine, tolerance, threads)
    results = []
    for index, outcome in enumerate(outcomes):
        if isinstance(outcome, str):
            error = AnalysisError(outcome, index)
            if errors == "raise":
                raise error
            results.append(error)
        else:
            results.append(Result(outcome))
    return results
