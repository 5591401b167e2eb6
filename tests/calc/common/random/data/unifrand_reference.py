#!/usr/bin/env python3
"""Independent transcription of the three-generator shuffling generator,
written from its published description, used to make the known-answer
fixture unifrand_reference.txt. Run by hand; the build never runs it.

Single precision is emulated by rounding every operation's exact double
result to the nearest binary32 value (one rounding of an exact double
product or sum of two binary32 values is the correctly rounded binary32
result).

Output: for each restart seed, a line "seed S" and then 60 values, one per
line, printed as the hexadecimal bit pattern of the binary32 value and the
value; then a line "one S C": with seed S, call C is the first to give
exactly 1.0.
"""
import struct
import sys


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


M1, A1, C1 = 259200, 7141, 54773
M2, A2, C2 = 134456, 8121, 28411
M3, A3, C3 = 243000, 4561, 51349
R1 = f32(1.0 / M1)
R2 = f32(1.0 / M2)


def mix(i1, i2):
    return f32(f32(float(i1) + f32(float(i2) * R2)) * R1)


class Generator:
    def __init__(self, seed):
        # seed is the (negative or zero) restart seed, at most 54773
        i1 = (C1 - seed) % M1
        i1 = (A1 * i1 + C1) % M1
        self.i2 = i1 % M2
        i1 = (A1 * i1 + C1) % M1
        self.i3 = i1 % M3
        self.t = [0.0] * 98  # 1-based
        for j in range(1, 98):
            i1 = (A1 * i1 + C1) % M1
            self.i2 = (A2 * self.i2 + C2) % M2
            self.t[j] = mix(i1, self.i2)
        self.i1 = i1

    def next(self):
        self.i1 = (A1 * self.i1 + C1) % M1
        self.i2 = (A2 * self.i2 + C2) % M2
        self.i3 = (A3 * self.i3 + C3) % M3
        j = 1 + (97 * self.i3) // M3
        out = self.t[j]
        self.t[j] = mix(self.i1, self.i2)
        return out


def main():
    count = 60
    for seed in (-1, -4321, 0):
        g = Generator(seed)
        print("seed %d" % seed)
        for _ in range(count):
            v = g.next()
            print("%08x %.9g" % (bits(v), v))
    # The generator can return exactly 1.0; with seed -6 the first time is
    # call number 543018 (the restarting call counted as call 1).
    g = Generator(-6)
    first_one = None
    for call in range(1, 600001):
        if g.next() == 1.0:
            first_one = call
            break
    print("one %d %d" % (-6, first_one))


if __name__ == '__main__':
    sys.exit(main())
