"""python3 -m lamso5 plot PROBLEM [--basin FILE] [--profile QUANTITY] [--section QUANTITY]

Analyses a problem of a problem file or classic data file and writes the
pictures: the deflection basin, a quantity against depth at a point
(profile-QUANTITY.png) and a quantity over the vertical plane of the points
(section-QUANTITY.png)."""

import argparse
import pathlib
import sys


def _arguments(argv):
    parser = argparse.ArgumentParser(prog="python3 -m lamso5", description="lamso5 from Python")
    commands = parser.add_subparsers(dest="command", required=True)
    plot = commands.add_parser("plot", help="write pictures of a problem's results")
    plot.add_argument("problem", help="a problem file or classic data file")
    plot.add_argument("--number", type=int, default=1, help="which problem of the file, from 1 (default 1)")
    plot.add_argument("--engine", choices=("classic", "converged"), help="the engine (default: as analyze)")
    plot.add_argument("--basin", metavar="FILE", help="write the deflection basin to FILE")
    plot.add_argument("--profile", metavar="QUANTITY", action="append", default=[],
                      help="write QUANTITY against depth to profile-QUANTITY.png")
    plot.add_argument("--point", type=int, default=1, help="the point of the profile, from 1 (default 1)")
    plot.add_argument("--section", metavar="QUANTITY", action="append", default=[],
                      help="write QUANTITY over the vertical plane to section-QUANTITY.png")
    plot.add_argument("--output-dir", default=".", help="where profile and section pictures go (default .)")
    return parser, parser.parse_args(argv)


def main(argv=None):
    parser, args = _arguments(argv)
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    import lamso5
    from lamso5 import plot

    try:
        problems = lamso5.load(args.problem)
        if not 1 <= args.number <= len(problems):
            parser.error(f"--number: {args.problem} holds {len(problems)} problem(s)")
        result = lamso5.analyze(problems[args.number - 1], engine=args.engine)
        if not 1 <= args.point <= len(result.points):
            parser.error(f"--point: the problem has {len(result.points)} point(s)")
        folder = pathlib.Path(args.output_dir)
        written = []
        if args.basin:
            written.append((plot.basin, (result,), args.basin))
        for quantity in args.profile:
            written.append((plot.profile, (result, quantity, args.point - 1), folder / f"profile-{quantity}.png"))
        for quantity in args.section:
            written.append((plot.section, (result, quantity), folder / f"section-{quantity}.png"))
        if not written:
            parser.error("name a picture: --basin FILE, --profile QUANTITY or --section QUANTITY")
        for draw, arguments, path in written:
            plt.close(draw(*arguments, path=path))
            print(path)
    except (OSError, ValueError, KeyError) as error:
        print(f"lamso5: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
