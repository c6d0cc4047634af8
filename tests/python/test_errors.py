"""Bad input is an exception that names the keyword argument, never a crash."""

import math

import numpy as np
import pytest

import boomerang


@pytest.mark.parametrize(
    "call,error,text",
    [
        (lambda: boomerang.fly(velocity=60), ValueError, "velocity=60 is out of range 0 to 50"),
        (lambda: boomerang.fly(aim=50), ValueError, "aim=50 is out of range 0 to 45"),
        (lambda: boomerang.fly(lay_down=50.5), ValueError, "lay_down=50.5 is out of range 0 to 50"),
        (lambda: boomerang.fly(view_angle="91"), ValueError, "view_angle='91' is out of range 0 to 90"),
        (lambda: boomerang.fly(velocity="fast"), ValueError, "velocity='fast' is not a number, expected 0 to 50"),
        (lambda: boomerang.fly(velocity=math.nan), ValueError, "velocity=nan is not a number"),
        (lambda: boomerang.fly(tilt=math.inf), ValueError, "tilt=inf is not a number"),
        (lambda: boomerang.fly(velocity=-1), ValueError, "velocity=-1 is out of range"),
        (lambda: boomerang.fly(velocity=10**400), ValueError, "velocity=1000000000000000000000000000000000000... is out"),
        (lambda: boomerang.fly(velocity=None), TypeError, "not NoneType"),
        (lambda: boomerang.fly(velocity=[1, 2]), TypeError, "not list"),
        (lambda: boomerang.fly(velocity=True), TypeError, "bool"),
        (lambda: boomerang.fly(mode="side"), ValueError, "mode='side' is not a plot mode"),
        (lambda: boomerang.single("1e99"), ValueError, "value='1e99' is beyond the single-precision range"),
        (lambda: boomerang.single(object()), TypeError, "not object"),
        (lambda: boomerang.sweep(velocity="50:0"), ValueError, "velocity='50:0': the range 50:0 ends below its start"),
        (lambda: boomerang.sweep(lay_down="0:60"), ValueError, "lay_down='0:60': 60 is out of range"),
        (lambda: boomerang.sweep(velocity="0:50:1e-9"), ValueError, "velocity='0:50:1e-9': the range 0:50:1e-9 has too many values"),
        (lambda: boomerang.sweep(velocity="0:50:0.0001", aim="0:45:0.0001"), ValueError,
         "the grid has 225000950001 throws, more than the 100000000 of one sweep"),
        (lambda: boomerang.sweep(velocity=[]), ValueError, "velocity: an empty sequence"),
        (lambda: boomerang.sweep(velocity=[1, "x"]), ValueError, "velocity[1]='x' is not a number"),
        (lambda: boomerang.sweep(velocity=[1, math.nan]), ValueError, "velocity[1]=nan is not a number"),
        (lambda: boomerang.sweep(velocity=np.arange(2_000_000)), ValueError, "more than"),
        (lambda: boomerang.sweep(aim=[10, 60.0]), ValueError, "aim[1]=60.0 is out of range 0 to 45"),
        (lambda: boomerang.sweep(aim=60), ValueError, "aim=60 is out of range 0 to 45"),
        (lambda: boomerang.sweep(jobs=0), ValueError, "jobs=0 is not a whole number from 1 to 1024"),
        (lambda: boomerang.sweep(best=-1), ValueError, "best=-1 is not a whole number from 1 to 100000"),
        (lambda: boomerang.sweep(best=100_001), ValueError, "best=100001 is not"),
        (lambda: boomerang.sweep(metric="height", best=3), ValueError, "metric='height' is not one of 'returnDistance',"),
        (lambda: boomerang.sweep(metric="steps"), ValueError, "metric='steps' ranks the best throws: it needs best=N"),
        (lambda: boomerang.sweep(refine=True), ValueError, "refine=True refines the best throws: it needs best=N"),
        (lambda: boomerang.sweep(velocity={"a": 1}), TypeError, "not dict"),
        (lambda: boomerang.sweep(velocity=object()), TypeError, "not object"),
    ],
)
def test_bad_input_raises_naming_the_keyword(call, error, text):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)
    # Python's words: never an option of the command line.
    assert "--" not in str(raised.value)
