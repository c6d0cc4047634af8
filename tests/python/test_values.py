"""A launch value is read the same way by fly, sweep (alone or in a
sequence) and single: str, int, float, numpy scalars and 0-d arrays and
Decimal; anything else is a TypeError, and a value that is no number of the
range a ValueError."""

import math
from decimal import Decimal
from fractions import Fraction

import numpy as np
import pytest

import boomerang

# (value, the velocity it flies, or the exception it raises)
CASES = [
    ("28.5", 28.5),
    ("2.85e1", 28.5),
    (28, 28.0),
    (28.5, 28.5),
    (np.float32(28.5), 28.5),
    (np.float16(28.5), 28.5),
    (np.int8(28), 28.0),
    (np.uint64(28), 28.0),
    (np.array(28.5), 28.5),  # a 0-d array is the value it holds
    (Decimal("28.5"), 28.5),
    (Decimal("2.85E+1"), 28.5),
    (Decimal("0.1"), float(np.float32(0.1))),
    (Decimal("-0"), 0.0),
    (Decimal("1e-400"), 0.0),
    (b"28", TypeError),
    (bytearray(b"12"), TypeError),
    (memoryview(b"12"), TypeError),
    (True, TypeError),
    (np.bool_(True), TypeError),
    (np.array(True), TypeError),
    (1j, TypeError),
    (np.complex64(1), TypeError),
    (Fraction(57, 2), TypeError),
    (None, TypeError),
    (object(), TypeError),
    ("28\x00", ValueError),
    ("2\x008", ValueError),
    ("28.5x", ValueError),
    (" 28", ValueError),
    ("٣", ValueError),
    ("", ValueError),
    (math.nan, ValueError),
    (math.inf, ValueError),
    (np.float64("-inf"), ValueError),
    (60, ValueError),
    (-1, ValueError),
    ("1e99", ValueError),
    (10**400, ValueError),
    (-(10**400), ValueError),
    (10**5000, ValueError),  # too long for Python to write
    (Decimal("1e400"), ValueError),
    (Decimal("NaN"), ValueError),
    (Decimal("-Infinity"), ValueError),
]

READERS = {
    "fly": lambda value: boomerang.fly(velocity=value).summary["velocity"],
    "sweep": lambda value: float(boomerang.sweep(velocity=value)["velocity"].iloc[0]),
    "sweep of a list": lambda value: float(boomerang.sweep(velocity=[20, value])["velocity"].iloc[1]),
    "sweep of an object array": lambda value: float(
        boomerang.sweep(velocity=np.array([20, value], dtype=object))["velocity"].iloc[1]),
}


@pytest.mark.parametrize("reader", READERS)
@pytest.mark.parametrize("value,expected", CASES, ids=[f"{type(value).__name__}-{i}" for i, (value, _) in enumerate(CASES)])
def test_fly_and_sweep_read_a_value_alike(reader, value, expected):
    if value is None and reader == "sweep":
        pytest.skip("sweep(velocity=None) is the default velocity")
    if isinstance(expected, type):
        with pytest.raises(expected) as raised:
            READERS[reader](value)
        message = str(raised.value)
        assert message.startswith("velocity"), message
        assert "--" not in message and "Traceback" not in message
    else:
        # The rows and the summary give nine digits.
        assert READERS[reader](value) == pytest.approx(expected, abs=0, rel=1e-8)
    # single reads as they do, its own range apart.
    if isinstance(expected, float) or expected is TypeError:
        if isinstance(expected, float):
            assert boomerang.single(value) == float(np.float32(expected))
        else:
            with pytest.raises(TypeError):
                boomerang.single(value)


@pytest.mark.parametrize(
    "call,error,text",
    [
        (lambda: boomerang.sweep(velocity="20:40\x00:0.001"), ValueError, "a range holds no NUL"),
        (lambda: boomerang.sweep(velocity=np.array([20, 30], dtype=np.int8)), None, [20.0, 30.0]),
        (lambda: boomerang.sweep(velocity=np.array([20.5, 30], dtype=np.float32)), None, [20.5, 30.0]),
        (lambda: boomerang.sweep(velocity=(Decimal("20.5"), "30")), None, [20.5, 30.0]),
        (lambda: boomerang.sweep(velocity=range(20, 23)), None, [20.0, 21.0, 22.0]),
        (lambda: boomerang.sweep(velocity=np.array([True, False])), TypeError, "velocity[0]=True"),
        (lambda: boomerang.sweep(velocity=np.array([[20, 30]])), TypeError, "not a 2-d array"),
        (lambda: boomerang.sweep(velocity=np.array([b"20"])), TypeError, "velocity[0]=b'20'"),
        (lambda: boomerang.sweep(velocity=[20, [30]]), TypeError, "velocity[1]=[30]"),
        (lambda: boomerang.sweep(velocity={20, 30}), TypeError, "not set"),
        (lambda: boomerang.sweep(velocity=[20, 10**400]), ValueError, "velocity[1]=1000000000"),
        (lambda: boomerang.sweep(velocity=np.array([20.0, np.inf])), ValueError, "velocity[1]=inf is not a number"),
        (lambda: boomerang.fly(velocity=np.array([20.0])), TypeError, "one value, not an array of 1"),
        (lambda: boomerang.fly(velocity=[20]), TypeError, "not list"),
    ],
)
def test_sequences_and_arrays(call, error, text):
    if error is None:
        assert call()["velocity"].tolist() == text
    else:
        with pytest.raises(error) as raised:
            call()
        assert text in str(raised.value)
