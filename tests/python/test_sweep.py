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
            # Missing in both where the CSV's field is empty.
            assert [None if pd.isna(text) else text for text in result[name]] == [
                text if isinstance(text, str) else None for text in expected[name]
            ], name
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


@pytest.mark.parametrize("metric", ["flightTime", "landingDistance", "maxHeight", "steps", "returnDistance"])
def test_best_by_a_metric_equals_the_explorer(tool, metric):
    result = boomerang.sweep(velocity="20:40", aim="0:45:5", best=3, metric=metric)
    expected = explorer_frame(tool, "--velocity", "20:40", "--aim", "0:45:5", "--best", "3", "--metric", metric)
    assert len(expected) == 3
    assert_same_rows(result, expected)


def test_outcome_and_fault_are_categoricals_and_a_landed_fault_is_missing_as_in_the_summary():
    rows = boomerang.sweep(velocity=[0, 32], aim=15)
    assert list(rows["outcome"]) == ["failed", "landed"]
    assert list(rows["outcome"].cat.categories) == ["landed", "failed", "unfinished"]
    assert list(rows["fault"].cat.categories) == ["Division by zero", "Overflow", "Illegal function call"]
    assert rows["fault"][0] == boomerang.fly(velocity=0).summary["fault"] == "Division by zero"
    assert pd.isna(rows["fault"][1])
    assert boomerang.fly(velocity=32).summary["fault"] is None


def test_the_version_is_the_tools(tool):
    assert tool("boomerang-trace", "--version") == f"boomerang-trace {boomerang.__version__}\n"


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
    assert columns["fault"].tolist() == [None, None, None]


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

    # matplotlib is one of the Python group's packages (scripts/deps/python):
    # a machine without it fails here rather than leaving the example untried.
    import matplotlib  # noqa: F401

    example = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "return-map.py")
    # Headless, with matplotlib's caches and the picture in the test's folder.
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(tmp_path), "MPLCONFIGDIR": str(tmp_path),
                   "MPLBACKEND": "Agg", "PYTHONDONTWRITEBYTECODE": "1", "PYTHONPATH": os.pathsep.join(sys.path)}
    result = subprocess.run([sys.executable, example], cwd=tmp_path, env=environment, capture_output=True, text=True,
                            timeout=300)
    assert result.returncode == 0, result.stderr
    rows = boomerang.sweep(velocity="20:40:0.5", aim="0:45:1")
    best = rows.loc[rows["returnDistance"].idxmin()]
    # The closest return's own time, not the flight's.
    assert result.stdout == (f"best: velocity {best['velocity']:g} m/s, aim {best['aim']:g} degrees, "
                             f"closest return {best['returnDistance']:.1f} m at {best['returnTime']:.1f} s\n")
    assert best["returnTime"] < best["flightTime"]
    assert (tmp_path / "return-map.png").stat().st_size > 10000


# In a process of its own: its peak memory (the kernel's high-water mark)
# against its memory before the sweep.
MEASURED_SWEEP = """
import os, resource, boomerang
boomerang.sweep(velocity="30:31", jobs=6)  # the threads and pandas, once
with open("/proc/self/statm") as statm:
    before = int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
rows = boomerang.sweep(velocity="10:50:0.08", aim="0:45:0.05", jobs=6)
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
table = int(rows.memory_usage(deep=True).sum())
print(len(rows), table, peak - before - table)
"""


def test_a_sweep_costs_little_memory_beyond_its_table():
    import os
    import subprocess
    import sys

    result = subprocess.run([sys.executable, "-c", MEASURED_SWEEP], capture_output=True, text=True, timeout=300,
                            env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    assert result.returncode == 0, result.stderr
    count, table, beyond = map(int, result.stdout.split())
    assert count == 501 * 901
    # The table itself: 8 bytes a number, 1 for each of the outcome and the fault.
    assert table < 125 * count
    # The engine fills the table's own arrays: no rows' text, no second copy
    # of a column, and the chunks in flight hold only what is not yet copied.
    assert beyond < 0.3 * table, f"{beyond / count:.0f} bytes a row beyond the table"


def csv_bits(text):
    """The explorer's CSV read with Python's own correctly rounded float(),
    each column as float64 bits (NaN where a field is empty), the words as
    they stand."""
    lines = text.splitlines()
    names = lines[0].split(",")
    fields = list(zip(*(line.split(",") for line in lines[1:])))
    columns = {}
    for name, values in zip(names, fields):
        if name in ("outcome", "fault"):
            columns[name] = [value or None for value in values]
        else:
            columns[name] = np.array([float(value) if value else np.nan for value in values]).view(np.uint64)
    return columns


def assert_same_bits(frame, text):
    expected = csv_bits(text)
    assert list(frame.columns) == list(expected)
    for name, want in expected.items():
        if name in ("outcome", "fault"):
            assert [None if pd.isna(word) else word for word in frame[name]] == want, name
        else:
            got = frame[name].to_numpy(dtype=np.float64).view(np.uint64)
            # NaN is NaN whatever its bits; every other value to the bit.
            missing = np.isnan(frame[name].to_numpy(dtype=np.float64))
            assert np.array_equal(missing, np.isnan(want.view(np.float64))), name
            assert np.array_equal(got[~missing], want[~missing]), name


@pytest.mark.parametrize("keywords,options", [
    # The README's grid, every row.
    (dict(velocity="20:40", aim="0:45", tilt="0:45", lay_down="5:9"),
     ["--velocity", "20:40", "--aim", "0:45", "--tilt", "0:45", "--lay-down", "5:9"]),
    # Failures, unfinished throws and launch values that decimals do not hold.
    (dict(velocity="0:50:0.7", aim="0:45:4.5", tilt=[0, 0.1, 45], lay_down="0:50:12.5"),
     ["--velocity", "0:50:0.7", "--aim", "0:45:4.5", "--tilt", "0:45:0.1", "--lay-down", "0:50:12.5"]),
    # Refined rows, whose launch values are the menu's short decimals.
    (dict(velocity="20:40:2", aim="0:45:5", tilt="5:15:5", best=6, refine=True, metric="landingDistance"),
     ["--velocity", "20:40:2", "--aim", "0:45:5", "--tilt", "5:15:5", "--best", "6", "--refine", "--metric",
      "landingDistance"]),
])
def test_the_columns_are_the_csvs_to_the_bit(tool, keywords, options):
    frame = boomerang.sweep(**keywords)
    text = tool("boomerang-explore", *options)
    if "tilt" in keywords and isinstance(keywords["tilt"], list):
        # The explorer's range has every tenth; keep the tilts of the sweep.
        lines = text.splitlines()
        kept = [line for line in lines[1:] if line.split(",")[2] in ("0", "0.100000001", "45")]
        text = "\n".join([lines[0], *kept]) + "\n"
    assert_same_bits(frame, text)
