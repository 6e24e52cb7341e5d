"""The package's exceptions, with the command line's messages."""


class ProblemError(ValueError):
    """A problem that cannot be read or fails the checks.

    ``path`` names the field ("layers[2].modulus", elements counted from 1),
    empty for the problem as a whole; ``what`` says what is wrong with it.
    """

    def __init__(self, message, path="", what=""):
        super().__init__(message)
        self.path = path
        self.what = what or message


class AnalysisError(ValueError):
    """A problem the engine asked for refuses (the input check's message).

    ``index`` is the problem's position in analyze_many's list, else None.
    """

    def __init__(self, message, index=None):
        super().__init__(message)
        self.index = index


class PlausibilityWarning(UserWarning):
    """A value no pavement has in the problem's units (a modulus above
    steel's, a tyre pressure above 5 MPa, a wheel load above 1000 kN, a
    deflection above 10 mm), named with the likely slip; the value is used
    as it stands. ``warnings.simplefilter("error", PlausibilityWarning)``
    makes it an error, as --strict does on the command line."""
