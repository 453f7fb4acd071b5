"""The exceptions and the warning class of korvane2's runs."""


class InputError(ValueError):
    """Input korvane2 cannot use (status 2): a refused parameter, name or ring, or a
    parameter file that cannot be read, in the program's words naming the parameter and
    its line."""

    status = 2


class IterationStop(RuntimeError):
    """The ring iteration stopped on a zero coefficient: korvane2's "Error okf2 = " (status 3)."""

    status = 3


class ArithmeticFault(ArithmeticError):
    """A floating-point fault of the run (status 1), with the phase and ring it was found in."""

    status = 1

    def __init__(self, text, phase, ring):
        super().__init__(f"{text.strip()} (after the phase {phase}, ring {ring})")
        self.phase = phase
        self.ring = ring


class StructureWarning(UserWarning):
    """A warning of korvane2 about the structure or its input (its standard-error line)."""
