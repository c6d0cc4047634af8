"""One throw from Python is the trace tool's throw, bit for bit."""

import io
import json
import random

import numpy as np
import pandas as pd
import pytest

import boomerang

# The default throws, both plot modes, a stalled throw, the ends of every
# range, tiny values and a few seeded random throws.
THROWS = [
    ({}, "perspective"),
    ({}, "four-view"),
    ({"velocity": 0}, "perspective"),
    ({"velocity": 50, "aim": 45, "tilt": 45, "lay_down": 50}, "perspective"),
    ({"velocity": 50, "aim": 0, "tilt": 0, "lay_down": 0}, "four-view"),
    ({"velocity": "1e-30", "aim": "1e-30", "tilt": "1e-30", "lay_down": "1e-30"}, "perspective"),
    ({"velocity": 28.5, "aim": 20, "view_angle": 90}, "perspective"),
]
_random = random.Random(20261225)
THROWS += [
    (
        {
            "velocity": round(_random.uniform(0, 50), 3),
            "aim": round(_random.uniform(0, 45), 3),
            "tilt": round(_random.uniform(0, 45), 3),
            "lay_down": round(_random.uniform(0, 50), 3),
        },
        _random.choice(["perspective", "four-view"]),
    )
    for _ in range(12)
]

OPTION = {"velocity": "--velocity", "aim": "--aim", "tilt": "--tilt", "lay_down": "--lay-down", "view_angle": "--view-angle"}


def trace_arguments(values, mode):
    arguments = []
    for key, value in values.items():
        arguments += [OPTION[key], str(value)]
    if mode == "four-view":
        arguments.append("--four-view")
    return arguments


@pytest.mark.parametrize("values,mode", THROWS)
def test_states_and_summary_equal_the_trace_tool(tool, values, mode):
    flight = boomerang.fly(**values, mode=mode)
    rows = pd.read_csv(io.StringIO(tool("boomerang-trace", *trace_arguments(values, mode))), dtype=str)
    assert len(flight) == len(rows)
    assert np.array_equal(flight.step, rows["step"].astype(np.int32).to_numpy())
    for field in boomerang.STATE_FIELDS:
        column = getattr(flight, field)
        assert column.dtype == np.float32
        expected = np.array([np.float32(text) for text in rows[field]], dtype=np.float32)
        assert np.array_equal(column.view(np.uint32), expected.view(np.uint32)), field
    summary = json.loads(tool("boomerang-trace", "--summary", *trace_arguments(values, mode)))
    assert flight.summary == summary


def test_a_throw_that_cannot_fly_on_has_its_fault():
    # The first step divides by the zero speed.
    flight = boomerang.fly(velocity=0)
    assert flight.fault == boomerang.Fault("Division by zero", "1A00:0040", 1)
    assert boomerang.fly().fault is None


def test_time_is_a_tenth_of_a_second_a_step():
    flight = boomerang.fly()
    assert flight.time[-1] == np.float32(7.4)
    assert flight.columns[:2] == ("step", "time")
    assert list(flight.to_pandas().columns) == list(flight.columns)


def test_single_rounds_as_the_tools_do():
    assert boomerang.single("0.1") == boomerang.single(0.1) == float(np.float32(0.1))
    assert boomerang.single("28.5") == 28.5
    assert boomerang.single("1e-401") == 0.0
    assert boomerang.single(3) == 3.0
