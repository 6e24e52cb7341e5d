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
