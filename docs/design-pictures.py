"""The design analysis's pictures in docs/: the tyres of the SI example's
tandem, its damage by season and load group, and the critical strain over
the plan area. Run from the repository: PYTHONPATH=build/python python3
docs/design-pictures.py"""

import lamso5
from lamso5 import plot

result = lamso5.damage("examples/design/si.json")
plot.axles(result, "tandem 150 kN", path="docs/design-axles.png")
plot.damage(result, path="docs/design-damage.png")
plot.critical(result, path="docs/design-critical.png")
plot.critical(result, criterion="fatigue", group="tandem 150 kN", season="summer", path="docs/design-critical-fatigue.png")
