#!/usr/bin/python3
"""Writes the piecewise polynomials of J0 and J1 on [0, 25): on each unit
interval [i, i + 1] the degree-13 interpolant at 14 Chebyshev points, in
powers of t = x - (i + 0.5), from the power series evaluated with 60 digits.

With --lanes: the eight intervals of length 25 / 8 that a vector of eight
lanes holds, the degree-17 interpolant at 18 Chebyshev points on each, in
powers of t = x - (i + 0.5) 25 / 8, coefficient by coefficient (one row of
the eight intervals' values for each power)."""
from decimal import Decimal, getcontext
import sys
getcontext().prec = 70

def bessel(order, x):
    half = x / 2
    term = half ** order
    for k in range(1, order + 1):
        term /= k
    total = term
    k = 0
    while True:
        k += 1
        term = -term * half * half / (k * (k + order))
        total += term
        if abs(term) < Decimal(10) ** -60:
            return total

def pi():
    getcontext().prec += 5
    # Machin
    def arctan_inv(n):
        x = Decimal(1) / n; x2 = x * x; s = x; t = x; k = 1
        while True:
            t *= -x2; k += 2; d = t / k
            if abs(d) < Decimal(10) ** -75: break
            s += d
        return s
    p = 4 * (4 * arctan_inv(5) - arctan_inv(239))
    getcontext().prec -= 5
    return +p

def cos(x):
    s = Decimal(1); t = Decimal(1); k = 0
    while True:
        k += 2; t = -t * x * x / ((k - 1) * k)
        if abs(t) < Decimal(10) ** -70: return s
        s += t

def solve(a, b):
    n = len(b)
    for k in range(n):
        p = max(range(k, n), key=lambda i: abs(a[i][k]))
        a[k], a[p] = a[p], a[k]; b[k], b[p] = b[p], b[k]
        for i in range(k + 1, n):
            f = a[i][k] / a[k][k]
            for j in range(k, n): a[i][j] -= f * a[k][j]
            b[i] -= f * b[k]
    x = [Decimal(0)] * n
    for k in reversed(range(n)):
        x[k] = (b[k] - sum(a[k][j] * x[j] for j in range(k + 1, n))) / a[k][k]
    return x

lanes = "--lanes" in sys.argv[1:]
N = 18 if lanes else 14
INTERVALS = 8 if lanes else 25
WIDTH = Decimal(25) / INTERVALS
PI = pi()
nodes = [cos((2 * j + 1) * PI / (2 * N)) * WIDTH / 2 for j in range(N)]
out = sys.stdout
for order in (0, 1):
    rows = []
    for i in range(INTERVALS):
        c = (Decimal(i) + Decimal("0.5")) * WIDTH
        a = [[t ** k for k in range(N)] for t in nodes]
        b = [bessel(order, c + t) for t in nodes]
        rows.append(solve(a, b))
    if lanes:
        out.write("constexpr double besselJ%dLanes[%d][%d] = {\n" % (order, N, INTERVALS))
        for k in range(N):
            out.write("    {" + ", ".join("%.17g" % float(rows[i][k]) for i in range(INTERVALS)) + "},\n")
    else:
        out.write("inline constexpr double besselJ%dPieces[25][%d] = {\n" % (order, N))
        for coef in rows:
            out.write("    {" + ", ".join("%.17g" % float(v) for v in coef) + "},\n")
    out.write("};\n")
