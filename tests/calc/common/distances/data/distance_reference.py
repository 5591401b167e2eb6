#!/usr/bin/env python3
"""Reference distances for the fixture in distance_fixture.txt, computed in
double precision straight from the textbook definitions of the eleven
measures (no shortcuts shared with the library). Run by hand; the build never
runs it. Output: one line per measure and pair, "code i j value", rows
numbered from 1 and i < j; code 6 gives (1-r)/2 and the extra code "6r"
gives r itself and "6p" the packed form sqrt((1-r)/2).
"""
import math


def load(path):
    rows, types = [], None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            if types is None:
                types = line.split()
                continue
            rows.append([float(v) for v in line.split()])
    return types, rows


def main():
    types, X = load('distance_fixture.txt')
    n, m = len(X), len(types)
    cols = list(zip(*X))
    col_total = [sum(c) for c in cols]
    col_range = [1.0 if types[k] == 'C' else max(cols[k]) - min(cols[k]) for k in range(m)]

    def sorensen(a, b):
        return sum(abs(x - y) for x, y in zip(a, b)) / (sum(a) + sum(b))

    def rel_sorensen(a, b):
        ta, tb = sum(a), sum(b)
        return 0.5 * sum(abs(x / ta - y / tb) for x, y in zip(a, b))

    def jaccard(a, b):
        # 1 - shared / union, union = sum of maxima
        shared = sum(min(x, y) for x, y in zip(a, b))
        union = sum(max(x, y) for x, y in zip(a, b))
        return 1.0 - shared / union

    def euclid(a, b):
        return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))

    def rel_euclid(a, b):
        na = math.sqrt(sum(x * x for x in a))
        nb = math.sqrt(sum(y * y for y in b))
        return euclid([x / na for x in a], [y / nb for y in b])

    def pearson(a, b):
        ma, mb = sum(a) / m, sum(b) / m
        sab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
        saa = sum((x - ma) ** 2 for x in a)
        sbb = sum((y - mb) ** 2 for y in b)
        return sab / math.sqrt(saa * sbb)

    def chisq(a, b):
        ta, tb = sum(a), sum(b)
        return math.sqrt(sum((a[k] / ta - b[k] / tb) ** 2 / col_total[k] for k in range(m)))

    def sq_euclid(a, b):
        return sum((x - y) ** 2 for x, y in zip(a, b))

    def morisita_horn(a, b):
        # 1 - 2 sum pa pb / (sum pa^2 + sum pb^2), on proportions
        ta, tb = sum(a), sum(b)
        pa = [x / ta for x in a]
        pb = [y / tb for y in b]
        return 1.0 - 2.0 * sum(x * y for x, y in zip(pa, pb)) / (sum(x * x for x in pa) + sum(y * y for y in pb))

    def gower_terms(a, b, ignore_double_zero):
        terms = []
        for k in range(m):
            if types[k] == 'C':
                terms.append(0.0 if a[k] == b[k] else 1.0)
            elif ignore_double_zero and a[k] == 0 and b[k] == 0:
                continue
            else:
                terms.append(abs(a[k] - b[k]) / col_range[k])
        return terms

    def gower(a, b):
        t = gower_terms(a, b, False)
        return sum(t) / m

    def gower00(a, b):
        t = gower_terms(a, b, True)
        return sum(t) / len(t)

    measures = [('1', sorensen), ('2', rel_sorensen), ('3', jaccard), ('4', euclid), ('5', rel_euclid),
                ('6', lambda a, b: (1 - pearson(a, b)) / 2), ('6r', pearson),
                ('6p', lambda a, b: math.sqrt((1 - pearson(a, b)) / 2)), ('7', chisq), ('8', sq_euclid),
                ('9', morisita_horn), ('10', gower), ('11', gower00)]
    for code, f in measures:
        for i in range(n):
            for j in range(i + 1, n):
                print('%s %d %d %.15g' % (code, i + 1, j + 1, f(X[i], X[j])))


if __name__ == '__main__':
    main()
