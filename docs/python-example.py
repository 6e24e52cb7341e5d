# The README's Python example: vertical stress under dual tires, drawn over
# the vertical plane through both wheels (writes docs/python-section.png).
import lamso5
from lamso5 import plot

problem = lamso5.load("examples/dualtire-si.json")[0].to_dict()
problem["points"] = [{"x": x, "y": 0} for x in range(-200, 541, 10)]
problem["depths"] = [0, 10, 25, 50, 75, 100, 150, 200, 250, 300, 350, 450, 600]
result = lamso5.analyze(lamso5.Problem.from_dict(problem), engine="converged")
print(result.to_pandas()[["z", "x", "SZZ", "UZ"]].head())
plot.section(result, "SZZ", path="docs/python-section.png", levels=20)
