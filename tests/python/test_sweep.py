"""A sweep is the explorer's run, row for row and value for value."""

import io
import threading
import time

import numpy as np
import pandas as pd
import pytest

import boomerang


def explorer_frame(tool, *arguments):
    return pd.read_csv(io.StringIO(tool("boomerang-explore", *arguments)), keep_default_na=False, na_values=[""])


def assert_same_rows(result, expected):
    assert list(result.columns) == list(expected.columns)
    assert len(result) == len(expected)
    for name in expected.columns:
        if name in ("outcome", "fault"):
            assert list(result[name]) == [text if isinstance(text, str) else "" for text in expected[name]]
        else:
            got = result[name].astype("float64").to_numpy(na_value=np.nan)
            want = expected[name].astype("float64").to_numpy()
            assert np.array_equal(got, want, equal_nan=True), name


def test_a_grid_with_failures_equals_the_explorer(tool):
    # Velocity 0 cannot fly on; the low velocities land at once.
    result = boomerang.sweep(velocity="0:40:8", aim="0:45:15", tilt=[0, 22.5, 45], lay_down="7")
    expected = explorer_frame(
        tool, "--velocity", "0:40:8", "--aim", "0:45:15", "--tilt", "0:45:22.5", "--lay-down", "7"
    )
    assert (expected["outcome"] != "landed").any()
    assert_same_rows(result, expected)


def test_the_documented_grid_equals_the_explorer(tool):
    result = boomerang.sweep(velocity="20:40", aim="0:45:5")
    assert_same_rows(result, explorer_frame(tool, "--velocity", "20:40", "--aim", "0:45:5"))


def test_rows_do_not_depend_on_the_jobs():
    one = boomerang.sweep(velocity="10:30:0.5", aim=[5, 15, 25], jobs=1)
    many = boomerang.sweep(velocity="10:30:0.5", aim=np.array([5.0, 15.0, 25.0]), jobs=7)
    pd.testing.assert_frame_equal(one, many)


def test_without_pandas_the_columns_are_numpy_arrays(monkeypatch):
    import builtins

    real_import = builtins.__import__

    def no_pandas(name, *arguments, **keywords):
        if name == "pandas":
            raise ImportError(name)
        return real_import(name, *arguments, **keywords)

    monkeypatch.setattr(builtins, "__import__", no_pandas)
    columns = boomerang.sweep(velocity="30:32", aim=15)
    assert list(columns) == list(boomerang.COLUMNS)
    assert columns["velocity"].tolist() == [30.0, 31.0, 32.0]
    assert columns["outcome"].dtype == object


def test_the_gil_is_released_while_flying():
    ticks = []
    done = threading.Event()

    def count():
        while not done.is_set():
            ticks.append(1)
            time.sleep(0.001)

    counter = threading.Thread(target=count)
    counter.start()
    started = time.monotonic()
    boomerang.sweep(velocity="0:50:0.5", aim="0:45:3", tilt="0:45", jobs=2)
    elapsed = time.monotonic() - started
    done.set()
    counter.join()
    # The other thread ran throughout the sweep, not only before and after it.
    assert elapsed > 0.05
    assert len(ticks) > 10


def test_the_example_runs(tmp_path):
    import os
    import subprocess
    import sys

    pytest.importorskip("matplotlib")
    example = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "return-map.py")
    environment = dict(os.environ, MPLCONFIGDIR=str(tmp_path), PYTHONPATH=os.pathsep.join(sys.path))
    result = subprocess.run([sys.executable, example], cwd=tmp_path, env=environment, capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("best: velocity")
    assert (tmp_path / "return-map.png").stat().st_size > 1000
