"""Problems: from a dict with the problem file's keys, from problem files and
classic data files, and back to a dict."""

import json
import math
import numbers
import os
from collections.abc import Mapping

from . import _lamso5
import warnings

from .errors import PlausibilityWarning, ProblemError


def _member(path, key):
    return f"{path}.{key}" if path else key


def _kind(value):
    return type(value).__name__


def _refuse(path, what):
    raise ProblemError(f"{path}: {what}" if path else what, path, what)


def _digits(number):
    """A whole number too long to show in full: its first digits and its length."""
    text = str(abs(number))
    return ("-" if number < 0 else "") + (text if len(text) <= 20 else f"{text[:6]}... ({len(text)} digits)")


def _check_text(text, path):
    """A string that UTF-8 can hold: a lone surrogate (from a mis-decoded
    file name or bytes) cannot be written to a problem file."""
    try:
        text.encode("utf-8")
    except UnicodeEncodeError as error:
        character = ord(text[error.start])
        _refuse(path, f"character {error.start + 1} is U+{character:04X}, a lone surrogate, which is not text")


def _json_value(value, path):
    """The value as JSON data (numpy numbers and arrays as Python ones), or
    a ProblemError naming the path of what a problem file cannot hold."""
    if value is None or isinstance(value, bool):
        return value
    if isinstance(value, str):
        _check_text(value, path)
        return value
    if isinstance(value, numbers.Integral):
        number = int(value)
        try:
            float(number)
        except OverflowError:
            _refuse(path, f"{_digits(number)} is too large for a number")
        return number
    if isinstance(value, numbers.Real):
        number = float(value)
        if not math.isfinite(number):
            where = path or "problem"
            raise ProblemError(f"{where}: a finite number is expected, not {number}", path,
                               f"a finite number is expected, not {number}")
        return number
    if isinstance(value, Mapping):
        out = {}
        for key, item in value.items():
            if not isinstance(key, str):
                what = f"the key {key!r} is not a string"
                raise ProblemError(f"{path}: {what}" if path else what, path, what)
            out[key] = _json_value(item, _member(path, key))
        return out
    if hasattr(value, "tolist") and not isinstance(value, (bytes, bytearray)):
        # A numpy array, or a numpy scalar (np.bool_, a 0-d array), whose
        # tolist() is the Python value itself.
        return _json_value(value.tolist(), path)
    if isinstance(value, (list, tuple)):
        return [_json_value(item, f"{path}[{i + 1}]") for i, item in enumerate(value)]
    what = f"{_kind(value)} is not a value a problem file holds"
    raise ProblemError(f"{path}: {what}" if path else what, path, what)


def _weighed(problem, where):
    """The problem, after a PlausibilityWarning for each value no pavement
    has in its units."""
    for path, what in problem._core.implausible():
        warnings.warn(f"{where}{path}: {what}", PlausibilityWarning, stacklevel=3)
    return problem


class Problem:
    """One problem: a problem file's problem, or a data set of a classic data
    file (analysed exactly as the command line analyses it)."""

    __slots__ = ("_core",)

    def __init__(self, core):
        if not isinstance(core, _lamso5.CoreProblem):
            raise TypeError("make a Problem with Problem.from_dict or lamso5.load")
        self._core = core

    @classmethod
    def from_dict(cls, d):
        """The problem a dict describes, with exactly a problem file's keys
        (docs/problem-format.md), checked as a problem file is; a
        ProblemError names the key path of the first fault."""
        if not isinstance(d, Mapping):
            raise TypeError(f"a problem is a dict with a problem file's keys, not {_kind(d)}")
        text = json.dumps(_json_value(d, ""))
        return _weighed(cls(_lamso5.CoreProblem.from_json(text)), "")

    def to_dict(self):
        """The problem as a dict with the problem file's keys."""
        return json.loads(self._core.to_json())

    @property
    def title(self):
        return self._core.title

    @property
    def file(self):
        """The file it was read from; empty for one made from a dict."""
        return self._core.file

    @property
    def number(self):
        """Its position in that file, from 1."""
        return self._core.number

    @property
    def from_data_file(self):
        """Whether it is a data set of a classic data file."""
        return self._core.from_data_file

    @property
    def default_engine(self):
        """The engine analyze uses when none is asked for."""
        return self._core.default_engine

    def __reduce__(self):
        return (Problem, (self._core,))

    def __repr__(self):
        where = f" from {self.file} #{self.number}" if self.file else ""
        return f"<lamso5.Problem {self.title!r}{where}>"


def load(path):
    """Every problem of a problem file, or every data set of a classic data
    file (told apart by content), as a list of Problem."""
    return [_weighed(Problem(core), f"{os.fspath(path)}: problem {core.number}: ") for core in _lamso5.load(os.fspath(path))]
