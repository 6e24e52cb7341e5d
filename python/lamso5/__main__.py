"""python3 -m lamso5 plot FILE --kind basin|profile|section [--quantity Q] --output OUT

Draws one picture of a problem of a problem file or classic data file,
evaluated densely with the converged engine: the surface deflection basin,
a quantity against depth at a point, or a quantity over the vertical plane
through the loads."""

import argparse
import sys

KINDS = ("basin", "profile", "section")

# The options of the earlier form, each with the words that replace it.
_EARLIER = {
    "--basin": "--kind basin --output FILE",
    "--profile": "--kind profile --quantity Q --output FILE",
    "--section": "--kind section --quantity Q --output FILE",
    "--output-dir": "--output FILE",
}


class _Parser(argparse.ArgumentParser):
    # Refusals start "lamso5 plot:" as the ones after the command was read do.
    def error(self, message):
        self.print_usage(sys.stderr)
        self.exit(2, f"{self.prog.replace('python3 -m ', '')}: {message}\n")


def _arguments():
    parser = _Parser(prog="python3 -m lamso5", description="lamso5 from Python")
    commands = parser.add_subparsers(dest="command", required=True, parser_class=_Parser)
    plot = commands.add_parser(
        "plot", help="draw a picture of a problem",
        description="Draws one picture of a problem, evaluated densely with the converged engine. "
                    "Lengths and stresses are in the problem's units, strains in microstrain; "
                    "stresses and strains are positive in tension, z and UZ downward.")
    plot.add_argument("problem", metavar="FILE", help="a problem file or classic data file")
    plot.add_argument("--kind", required=True, metavar="|".join(KINDS),
                      help="basin: surface deflection along a line from the loads; profile: QUANTITY "
                           "against depth; section: QUANTITY over the vertical plane through the loads")
    plot.add_argument("--quantity", metavar="Q",
                      help="the quantity of a profile or section (SZZ, EXX, ...); a basin draws UZ")
    plot.add_argument("--output", required=True, metavar="OUT",
                      help="the picture's file; its suffix (.png, .svg, .pdf) picks the format; - writes "
                           "PNG to standard output")
    plot.add_argument("--number", type=int, default=1, metavar="N", help="which problem of the file, from 1 (default 1)")
    plot.add_argument("--point", type=int, default=1, metavar="N",
                      help="profile: at the problem's point number N, from 1 (default 1)")
    plot.add_argument("--y", type=float,
                      help="basin and section: the line or plane at this y, in the problem's length unit "
                           "(default: the first load's)")
    plot.add_argument("--distance", type=float, metavar="D",
                      help="basin: how far beyond the last load (default: 12 load radii); section: how far "
                           "beyond the loads on either side (default: 6 load radii)")
    plot.add_argument("--depth", type=float, metavar="D",
                      help="profile and section: how deep (default: the rigid base, else 1.5 times the "
                           "last interface's depth, at least 6 load radii)")
    return parser, plot


def _refuse_earlier_options(argv):
    for argument in argv:
        option = argument.split("=")[0]
        if option in _EARLIER:
            return f"{option} is no longer an option; write {_EARLIER[option]}"
    return None


def _drawing(args, plot, problem):
    from lamso5 import plot as pictures

    if args.kind == "basin":
        return lambda output: pictures.basin(problem, path=output, distance=args.distance, y=args.y)
    if args.kind == "profile":
        return lambda output: pictures.profile(problem, args.quantity, point=args.point - 1, path=output,
                                               depth=args.depth)
    return lambda output: pictures.section(problem, args.quantity, y=args.y, path=output,
                                           distance=args.distance, depth=args.depth)


def _check(args, plot):
    from lamso5 import picture

    if args.kind not in KINDS:
        plot.error(f"--kind: {args.kind} is not a kind of picture; the kinds are {', '.join(KINDS)}")
    if args.kind == "basin":
        if args.quantity not in (None, "UZ"):
            plot.error(f"--quantity {args.quantity}: a basin draws the surface deflection UZ; "
                       f"draw {args.quantity} with --kind profile or --kind section")
        if args.depth is not None:
            plot.error("--depth: a basin lies at the surface; --depth is for --kind profile or section")
        return
    if args.quantity is None:
        plot.error(f"--kind {args.kind} needs --quantity Q, for example --quantity SZZ")
    try:
        picture.quantity(args.quantity)
    except KeyError as error:
        plot.error(f"--quantity: {error.args[0]}")


def _refusal(message, status):
    print(f"lamso5 plot: {message}", file=sys.stderr)
    return status


def _system_words(error):
    return error.strerror or str(error)


def main(argv=None):
    """Exit status 0 when the picture was written; 2 for a fault in the
    command or a file that cannot be read or written; 1 for a problem that
    cannot be analysed or drawn."""
    argv = sys.argv[1:] if argv is None else list(argv)
    parser, plot = _arguments()
    earlier = _refuse_earlier_options(argv)
    if earlier and argv[:1] == ["plot"]:
        plot.error(earlier)
    args = parser.parse_args(argv)
    _check(args, plot)
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    import lamso5

    try:
        problems = lamso5.load(args.problem)
    except OSError as error:
        return _refusal(f"cannot open {args.problem}: {_system_words(error)}", 2)
    except ValueError as error:
        return _refusal(error, 1)
    if not 1 <= args.number <= len(problems):
        plot.error(f"--number {args.number}: the file holds {len(problems)} problem(s)")
    problem = problems[args.number - 1]
    if args.kind == "profile":
        count = len(lamso5.plot.problem_points(problem.to_dict()))
        if not 1 <= args.point <= count:
            plot.error(f"--point {args.point}: the problem has {count} point(s)")
    draw = _drawing(args, plot, problem)
    try:
        if args.output == "-":
            plt.close(draw(sys.stdout.buffer))
            sys.stdout.buffer.flush()
        else:
            plt.close(draw(args.output))
            print(args.output)
    except OSError as error:
        return _refusal(f"cannot write {args.output}: {_system_words(error)}", 2)
    except (ValueError, KeyError) as error:
        return _refusal(error.args[0] if isinstance(error, KeyError) and error.args else error, 1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
