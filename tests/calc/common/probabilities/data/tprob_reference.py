#!/usr/bin/env python3
"""Two-tailed Student t probabilities P(|T| >= t) for the table in
tprob_reference.txt, from the definition: twice the integral of the t
density from |t| to infinity, by composite Simpson's rule on the substitution
u = atan(x) (finite range), with the density's constant from lgamma.
Run by hand; the build never runs it. Closed forms for df = 1 and 2 are
checked on the way.
"""
import math


def density(x, df):
    c = math.exp(math.lgamma((df + 1) / 2) - math.lgamma(df / 2)) / math.sqrt(df * math.pi)
    return c * (1 + x * x / df) ** (-(df + 1) / 2)


def upper_two_tailed(t, df, steps=200000):
    # integral_{t}^{inf} f(x) dx = integral_{atan t}^{pi/2} f(tan u) sec^2 u du
    a, b = math.atan(abs(t)), math.pi / 2
    h = (b - a) / steps

    def g(u):
        if u >= math.pi / 2:
            # limit of f(tan u) sec^2 u: the density's constant for df = 1,
            # 0 for larger df
            return density(0.0, df) if df == 1 else 0.0
        x = math.tan(u)
        return density(x, df) * (1 + x * x)

    s = g(a) + g(b)
    for i in range(1, steps):
        s += (4 if i % 2 else 2) * g(a + i * h)
    return 2 * s * h / 3


CASES = [(1.0, 1), (2.0, 1), (1.0, 2), (2.0, 2), (0.5, 3), (2.5, 4), (2.228, 10), (3.169, 10), (1.3, 7),
         (-2.086, 20), (4.0, 30), (0.25, 60), (2.0, 120), (1.5, 2.5)]


def main():
    for t, df in CASES:
        p = upper_two_tailed(t, df)
        if df == 1:
            assert abs(p - (1 - 2 / math.pi * math.atan(abs(t)))) < 1e-12
        if df == 2:
            assert abs(p - (1 - abs(t) / math.sqrt(t * t + 2))) < 1e-12
        print('%g %g %.10f' % (t, df, p))


if __name__ == '__main__':
    main()
