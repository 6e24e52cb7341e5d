"""The reliability picture in docs/: the Monte Carlo simulation of
examples/design/reliability-si.json. Run from the repository:
PYTHONPATH=build/python /usr/bin/python3 docs/reliability-picture.py"""

import lamso5
from lamso5 import plot

result = lamso5.reliability("examples/design/reliability-si.json")
print(result)
plot.reliability(result, path="docs/reliability.png")
