"""Bad input is an exception with the tools' message, never a crash."""

import math

import numpy as np
import pytest

import boomerang


@pytest.mark.parametrize(
    "call,error,text",
    [
        (lambda: boomerang.fly(aim=50), ValueError, "--aim: 50 is out of range, expected a number from 0 to 45"),
        (lambda: boomerang.fly(velocity="fast"), ValueError, 'is not a number'),
        (lambda: boomerang.fly(velocity=math.nan), ValueError, "nan"),
        (lambda: boomerang.fly(tilt=math.inf), ValueError, "inf"),
        (lambda: boomerang.fly(velocity=-1), ValueError, "out of range"),
        (lambda: boomerang.fly(velocity=10**400), ValueError, "out of range"),
        (lambda: boomerang.fly(velocity=None), TypeError, "not NoneType"),
        (lambda: boomerang.fly(velocity=[1, 2]), TypeError, "not list"),
        (lambda: boomerang.fly(velocity=True), TypeError, "bool"),
        (lambda: boomerang.fly(mode="side"), ValueError, "not a plot mode"),
        (lambda: boomerang.single("1e99"), ValueError, "beyond the single-precision range"),
        (lambda: boomerang.single(object()), TypeError, "not object"),
        (lambda: boomerang.sweep(velocity="50:0"), ValueError, "--velocity"),
        (lambda: boomerang.sweep(velocity="0:50:0.0001", aim="0:45:0.0001"), ValueError, "throws"),
        (lambda: boomerang.sweep(velocity=[]), ValueError, "empty"),
        (lambda: boomerang.sweep(velocity=[1, "x"]), TypeError, "not a number"),
        (lambda: boomerang.sweep(velocity=[1, math.nan]), ValueError, "nan"),
        (lambda: boomerang.sweep(velocity=np.arange(2_000_000)), ValueError, "more than"),
        (lambda: boomerang.sweep(aim=[60]), ValueError, "--aim: 60.0 is out of range"),
        (lambda: boomerang.sweep(jobs=0), ValueError, "jobs"),
        (lambda: boomerang.sweep(best=-1), ValueError, "best"),
        (lambda: boomerang.sweep(velocity={"a": 1}), TypeError, "not a number"),
        (lambda: boomerang.sweep(velocity=object()), TypeError, "not object"),
    ],
)
def test_bad_input_raises(call, error, text):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)
