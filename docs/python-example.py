# The README's Python example: vertical stress under dual tires, drawn over
# the vertical plane through both wheels (writes docs/python-section.png).
import lamso5
from lamso5 import plot

problem = lamso5.load("examples/dualtire-si.json")[0]
result = lamso5.analyze(problem, engine="converged")
print(result.to_pandas()[["z", "x", "SZZ", "UZ"]].head())
# Given the problem, the section evaluates its own regular grid, layer by layer.
plot.section(problem, "SZZ", path="docs/python-section.png", levels=20)
