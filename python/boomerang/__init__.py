"""The exact flight model of boomerang, from Python.

A throw is flown in {STEP} steps from a launch point {LAUNCH_HEIGHT} above the ground until
it comes down, in strict single-precision arithmetic: the same numbers, to the
bit, as the program's plots, ``boomerang-trace`` and ``boomerang-explore``.

    >>> import boomerang
    >>> flight = boomerang.fly()              # the default throw
    >>> flight.summary["flightTime"]
    7.4
    >>> rows = boomerang.sweep(velocity="20:40", aim="0:45:5")
    >>> svg = boomerang.render(flight, elevation=90, format="svg")

``fly`` gives every state of one throw as numpy float32 arrays; ``sweep`` flies
a grid of throws on every core (or on a Dask cluster) and gives the explorer's
rows as a pandas DataFrame; ``render`` draws throws in the study view, as PNG
or SVG (and a Flight shows itself so in a notebook); ``single`` rounds a value
as the tools do.

Names: the keyword arguments are Python's snake_case (``lay_down``,
``view_angle``); the columns, the state arrays and the summary's keys keep
the names of the tools' CSV and JSON (``layDown``, ``returnDistance``), so
that a row read with ``pandas.read_csv`` from ``boomerang-explore`` has the
same columns. ``COLUMNS`` lists them in order:

velocity, aim, tilt, layDown  the launch values (m/s, degrees)
outcome          "landed"; "failed" (the flight model cannot carry the throw
                 on); or "unfinished" (in the air after {STEP_LIMIT} steps)
fault            why a failed throw stopped: "Division by zero", "Overflow"
                 or "Illegal function call"; missing for the others
steps            the states after the launch, one every {STEP}
flips            how many steps flipped the orientation
maxHeight, maxHeightTime  the highest state (m) and when it is reached (s)
flightTime       the time of the last state: steps times {STEP}
landingX, landingY, landingTime  the touch-down: where the last segment of
                 the path reaches the ground (m, s)
landingDistance  on the ground, from below the launch point to the
                 touch-down (m)
returnDistance, returnTime  the closest return: the nearest the path comes
                 to the launch point after its farthest point (m), and when
                 (s); missing when nothing follows that point

What a throw never reached is missing: NaN in a number column, None or NaN
in ``fault``, as null in the tools' JSON.
"""

from __future__ import annotations

import itertools
import json
from collections.abc import Mapping, Set
from decimal import Decimal
from typing import Any, Sequence

import numpy as np

from . import _core

__all__ = ["Flight", "Fault", "fly", "render", "single", "sweep", "STATE_FIELDS", "COLUMNS", "METRICS",
           "STEP_LIMIT", "STEP_SECONDS", "MOST_STUDY_THROWS", "NOTEBOOK_SIZE", "__version__"]

#: The project's version, as the tools' --version gives it.
__version__: str = _core.__version__

#: The most steps a throw is flown, and the seconds of one step.
STEP_LIMIT: int = _core.STEP_LIMIT
STEP_SECONDS: float = _core.STEP_SECONDS
# Steps in a second: a step's time is its number over this, as the tools write it.
_STEPS_PER_SECOND = round(1 / STEP_SECONDS)
#: The most throws the study view shows together (render).
MOST_STUDY_THROWS: int = _core.MOST_STUDY_THROWS


def _figure(number: float) -> str:
    """A figure for the help texts: 0.1, 2, 100000000."""
    return f"{number:.9g}" if isinstance(number, float) else str(number)


# The figures the help texts give, from the module's own constants.
_FIGURES = {
    "STEP": f"{_figure(STEP_SECONDS)} s",
    "STEP_LIMIT": str(STEP_LIMIT),
    "LAUNCH_HEIGHT": f"{_figure(_core.LAUNCH_HEIGHT)} m",
    "FOUR_VIEW_START": _figure(_core.FOUR_VIEW_START),
    "MOST_THROWS": str(_core.MOST_THROWS),
    "MOST_AXIS_VALUES": str(_core.MOST_AXIS_VALUES),
    "MOST_JOBS": str(_core.MOST_JOBS),
    "MOST_BEST": str(_core.MOST_BEST),
    "MOST_STUDY_THROWS": str(MOST_STUDY_THROWS),
}
for _field, (_lowest, _highest, _default) in _core.LAUNCH_RANGES.items():
    _FIGURES[f"{_field}_range"] = f"{_figure(_lowest)} to {_figure(_highest)}"
    _FIGURES[f"{_field}_default"] = _figure(_default)
if __doc__:  # none under python -OO
    __doc__ = __doc__.format(**_FIGURES)


def _with_figures(thing):
    """The thing, its help text's figures filled in from _FIGURES."""
    if thing.__doc__:
        thing.__doc__ = thing.__doc__.format(**_FIGURES)
    return thing

#: The state fields of a flight, as the trace tool's CSV names them.
STATE_FIELDS: tuple = tuple(_core.STATE_FIELDS)
#: The explorer's columns, in its order.
COLUMNS: tuple = tuple(_core.CSV_HEADER.strip().split(","))

# The columns as the engine fills them: the decimals, the counts and the
# words, each kind one 2-d array with a row for each of its columns.
_NUMBER_COLUMNS: tuple = tuple(_core.NUMBER_COLUMNS)
_COUNT_COLUMNS: tuple = tuple(_core.COUNT_COLUMNS)
_WORD_COLUMNS: tuple = tuple(_core.WORD_COLUMNS)
_WORDS = {"outcome": list(_core.OUTCOMES), "fault": list(_core.FAULTS)}

# About a second of flying for one core, for the tasks of a cluster sweep.
_THROWS_PER_TASK = 20_000

# Each sweep keyword's field.
_AXES = {"velocity": "velocity", "aim": "aim", "tilt": "tilt", "lay_down": "layDown"}

#: What ``sweep(best=N, metric=...)`` ranks by, as the explorer's --metric:
#: the distances smallest first, the others largest first.
METRICS: tuple = tuple(_core.METRICS)

# The limits of the explorer's options.
_MOST = {"jobs": _core.MOST_JOBS, "best": _core.MOST_BEST}


def _shown(value: Any) -> str:
    """Python's repr of a value, cut short for a message."""
    try:
        text = repr(value)
    except ValueError:  # an integer too long for Python to write
        text = f"<an integer of {value.bit_length()} bits>"
    return text if len(text) <= 40 else text[:37] + "..."


def _launch_text(name: str, value: Any) -> str:
    """A launch value as the decimal text the tools read, the one reading of
    fly, sweep and single: a str as it stands (the tools' syntax checks it);
    an int (or numpy integer) exactly; a float (or numpy float) as the
    shortest decimal Python writes for it; a Decimal exactly; a 0-d array as
    the value it holds. Anything else (bytes, bools, complex, an array of
    values) raises TypeError."""
    if isinstance(value, np.ndarray):
        if value.ndim != 0:
            raise TypeError(f"{name}: one value, not an array of {value.size}")
        value = value[()]
    if isinstance(value, str):
        return str(value)
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}={value!r}: a launch value is a number, not a bool")
    if isinstance(value, (int, np.integer)):
        number = int(value)
        # Far beyond single precision, and too long for Python to write.
        if number.bit_length() > 1000:
            return "-1e400" if number < 0 else "1e400"
        return str(number)
    if isinstance(value, (float, np.floating)):
        return repr(float(value))  # nan and inf are not numbers to the tools
    if isinstance(value, Decimal):
        if not value.is_finite():
            return "nan"
        sign, digits, exponent = value.as_tuple()
        return ("-" if sign else "") + "".join(map(str, digits)) + f"e{exponent}"
    raise TypeError(
        f"{name}={_shown(value)}: a launch value is a number or a decimal string, not {type(value).__name__}"
    )


def single(value: "float | int | str | Decimal") -> float:
    """Round a value to single precision as the tools round launch values.

    A string is read as the decimal it spells ("28.5", "1e-30"), a Decimal
    and an int exactly, a float as the shortest decimal Python writes for
    it, so ``single(0.1)`` is the single nearest to one tenth. Raises
    ValueError for what is not a number or is beyond the single-precision
    range, TypeError for what is no launch value (a bool, bytes).
    """
    result = _core.single(_launch_text("value", value))
    if isinstance(result, str):
        raise ValueError(f"value={_shown(value)} {result}")
    return result


class Fault:
    """Why a flight could not go on.

    ``kind`` is the fault's report ("Division by zero", "Overflow", "Illegal
    function call"), ``site`` the operation that raised it as the report's
    address ("1A00:0040" is a division), ``step`` the step that failed.
    """

    __slots__ = ("kind", "site", "step")

    def __init__(self, kind: str, site: str, step: int):
        self.kind = kind
        self.site = site
        self.step = step

    @property
    def time(self) -> float:
        """The flight time at the step that failed, in seconds."""
        return self.step / _STEPS_PER_SECOND

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Fault) and (self.kind, self.site, self.step) == (other.kind, other.site, other.step)

    def __repr__(self) -> str:
        return f"Fault(kind={self.kind!r}, site={self.site!r}, step={self.step})"


#: The size a Flight shows itself at in a notebook, in pixels.
NOTEBOOK_SIZE: tuple = (800, 600)
_FIGURES["NOTEBOOK_SIZE"] = f"{NOTEBOOK_SIZE[0]} x {NOTEBOOK_SIZE[1]}"


@_with_figures
class Flight:
    """One throw: every state as numpy arrays, the summary, the fault.

    Attributes named as the trace tool's CSV columns (STATE_FIELDS, in its
    camelCase: ``aimAngle``, ``discInclination``) hold one value per state,
    the launch first: ``step`` and ``time`` (seconds), then ``x`` (along the
    throw), ``y`` (across it), ``z`` (the height), in metres, ``speed``
    (m/s) and the angles in radians, as float32, bit for bit the trace
    tool's values. ``summary`` is the trace tool's ``--summary`` as a dict,
    with the keys of the sweep's columns (the module's help lists them) and
    None for what the throw never reached; ``fault`` a Fault, or None when
    the flight ended normally.

    In a notebook a flight shows itself in the study view (``render`` with
    its defaults) at {NOTEBOOK_SIZE} pixels (NOTEBOOK_SIZE): ``_repr_png_``
    and ``_repr_svg_``.
    """

    def __init__(self, columns: Mapping[str, np.ndarray], summary: dict, fault: "Fault | None", mode: str,
                 study: Any = None):
        self._columns = dict(columns)
        self.summary = summary
        self.fault = fault
        self.mode = mode
        # The throw as the study view keeps it (states, summary, launch
        # values), for render; a flight of fly() always has it.
        self._study = study

    def __getattr__(self, name: str) -> np.ndarray:
        columns = self.__dict__.get("_columns", {})
        if name in columns:
            return columns[name]
        raise AttributeError(name)

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._columns))

    def __len__(self) -> int:
        return len(self._columns["step"])

    @property
    def columns(self) -> tuple:
        """The names of the state arrays: step, time, then the trace tool's fields."""
        return tuple(self._columns)

    def to_dict(self) -> dict:
        """The state arrays by name."""
        return dict(self._columns)

    def to_pandas(self):
        """The states as a pandas DataFrame, one row per state."""
        import pandas as pd

        return pd.DataFrame(self._columns)

    def __repr__(self) -> str:
        outcome = self.summary.get("outcome")
        return f"<Flight {self.mode}: {len(self)} states, {outcome}>"

    def _repr_png_(self) -> "bytes | None":
        """The study view of this flight as a PNG, for a notebook; None where
        the module paints no PNG (the notebook shows the SVG)."""
        if not _core.PAINTS_PNG or self._study is None:
            return None
        return render(self, size=NOTEBOOK_SIZE, format="png")

    def _repr_svg_(self) -> "str | None":
        """The study view of this flight as SVG, for a notebook."""
        if self._study is None:
            return None
        return render(self, size=NOTEBOOK_SIZE, format="svg")


@_with_figures
def fly(
    velocity: "float | str" = 32,
    aim: "float | str" = 15,
    tilt: "float | str" = 10,
    lay_down: "float | str" = 7,
    view_angle: "float | str" = 30,
    mode: str = "perspective",
) -> Flight:
    """Fly one throw and keep every state.

    velocity   speed at launch, m/s, {velocity_range} (default {velocity_default})
    aim        elevation of the throw, degrees, {aim_range} (default {aim_default})
    tilt       elevation of the sideways axis, degrees, {tilt_range} (default {tilt_default})
    lay_down   how fast it lies over, degrees, {layDown_range} (default {layDown_default})
    view_angle the 3D views' viewpoint, degrees, {viewAngle_range} (default {viewAngle_default}); it does not change the flight
    mode       "perspective" (start at x = 0) or "four-view" (start at x = {FOUR_VIEW_START}, as the four-view plot)

    Each value is a decimal string ("28.5"), an int, a float, a numpy
    integer or float (or a 0-d array of one) or a Decimal, rounded to single
    precision as the tools round their options (--velocity, --aim, --tilt,
    --lay-down, --view-angle): a string and a Decimal as the decimal they
    spell, a float as the shortest decimal Python writes for it. One out of
    its range or not a number (a string with any character outside a
    decimal's, nan, inf, 10**400) raises ValueError naming the keyword:
    ``velocity=60 is out of range {velocity_range}``; a bool, bytes or anything else
    raises TypeError.
    A flight the model cannot carry on stops at the failing step and has
    its ``fault``.
    """
    if not isinstance(mode, str):
        raise TypeError(f"mode={_shown(mode)}: 'perspective' or 'four-view', not {type(mode).__name__}")
    values = (("velocity", "velocity", velocity), ("aim", "aim", aim), ("tilt", "tilt", tilt),
              ("lay_down", "layDown", lay_down), ("view_angle", "viewAngle", view_angle))
    texts = {}
    for keyword, field, value in values:
        text = _launch_text(keyword, value)
        problem = _core.axis_problem(field, [text])
        if problem is not None:
            raise ValueError(f"{keyword}={_shown(value)} {problem[1]}")
        texts[field] = text
    result = _core.fly(texts, mode)
    fault = Fault(*result["fault"]) if result["fault"] is not None else None
    return Flight(result["columns"], json.loads(result["summary"]), fault, mode, result["study"])


# The study view's pictures: each side in pixels, as --view3d-size takes it.
_VIEW_SIDES = tuple(_core.STUDY_SIDES)
_FIGURES["VIEW_SIDES"] = f"{_VIEW_SIDES[0]} to {_VIEW_SIDES[1]}"


def _real(name: str, value: Any) -> float:
    """A camera's or the replay's number as a float: a finite int or float
    (numpy's too), never a bool; else TypeError or ValueError naming it."""
    if isinstance(value, np.ndarray) and value.ndim == 0:
        value = value[()]
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, float, np.integer, np.floating, Decimal)):
        raise TypeError(f"{name}={_shown(value)}: a number, not {type(value).__name__}")
    try:
        number = float(value)
    except OverflowError:
        number = float("inf")
    if not np.isfinite(number):
        raise ValueError(f"{name}={_shown(value)} is not a finite number")
    return number


def _view_size(size: Any) -> tuple:
    """(width, height) in pixels, each side checked."""
    if isinstance(size, (str, bytes)) or not hasattr(size, "__len__") or len(size) != 2:
        raise TypeError(f"size={_shown(size)}: (width, height) in pixels")
    sides = []
    for side in size:
        if isinstance(side, (bool, np.bool_)) or not isinstance(side, (int, np.integer)) \
                or not _VIEW_SIDES[0] <= side <= _VIEW_SIDES[1]:
            raise ValueError(f"size={_shown(size)}: each side is a whole number of pixels from "
                             f"{_VIEW_SIDES[0]} to {_VIEW_SIDES[1]}")
        sides.append(int(side))
    return tuple(sides)


@_with_figures
def render(
    flights: "Flight | Sequence[Flight]",
    azimuth: "float | None" = None,
    elevation: "float | None" = None,
    distance: "float | None" = None,
    time: "float | None" = None,
    size: "tuple[int, int]" = (1600, 1200),
    format: str = "png",
) -> "bytes | str":
    """Draw throws in the study view: PNG bytes, or SVG text.

    flights    one Flight of ``fly``, or a sequence of up to {MOST_STUDY_THROWS}, the oldest first
               and the current one last, drawn on top; the same throw (the
               same four throw values) given twice is drawn once, in the place
               of the later, as the program's session keeps its throws
    azimuth    degrees about the vertical: 0 looks along y at the throw, x to
               the right; 90 looks along the throw from its far end
    elevation  degrees, -90 to 90: 0 the program's front view, 90 its top view
    distance   metres: a perspective view from that far before the middle of
               the throws; None: orthographic
    time       seconds: a mark where the current throw is at that moment
               (interpolated between two states), with its height, speed and
               distance from the thrower; None: no mark
    size       (width, height) in pixels, each {VIEW_SIDES}
    format     "png" or "svg"

    The camera frames every throw shown. With azimuth, elevation and
    distance all None the view is the one the study view opens with: the
    current throw's view angle, in perspective. Once any of them is given
    the view is that camera: azimuth 0 and elevation the current throw's view
    angle unless given, orthographic unless a distance is given. Every call
    draws what ``boomerang --frontend=headless --view3d FILE`` draws of the
    same throws (with ``--view3d-camera AZIMUTH,ELEVATION[,DISTANCE]``,
    ``--view3d-time`` and ``--view3d-size``), to the byte for SVG. In the
    SVG each element's class is its kind: path, shadow, grid, launch,
    touch-down, highest, closest-return, now, legend.

    Bad values raise ValueError (TypeError for what is not a number) naming
    the keyword: ``elevation=95 is out of range -90 to 90``. The GIL is
    released while the view is drawn and painted.
    """
    given = [flights] if isinstance(flights, Flight) else flights
    if isinstance(given, (str, bytes, Mapping)) or not hasattr(given, "__iter__"):
        raise TypeError(f"flights={_shown(flights)}: a Flight or a sequence of Flights, not {type(flights).__name__}")
    given = list(given)
    for i, flight in enumerate(given):
        if not isinstance(flight, Flight):
            raise TypeError(f"flights[{i}]={_shown(flight)}: a Flight of fly(), not {type(flight).__name__}")
        if flight._study is None:
            raise ValueError(f"flights[{i}]: a Flight made outside fly() has no throw to draw")
    if not given:
        raise ValueError("flights=[]: no flight to draw")
    if len(given) > MOST_STUDY_THROWS:
        raise ValueError(f"flights: {len(given)} flights, more than the {MOST_STUDY_THROWS} the study view shows")
    camera = {}
    for name, value in (("azimuth", azimuth), ("elevation", elevation), ("distance", distance), ("time", time)):
        camera[name] = None if value is None else _real(name, value)
    if camera["elevation"] is not None and not -90 <= camera["elevation"] <= 90:
        raise ValueError(f"elevation={_shown(elevation)} is out of range -90 to 90")
    if camera["distance"] is not None and not camera["distance"] > 0:
        raise ValueError(f"distance={_shown(distance)} is not above 0 metres")
    width, height = _view_size(size)
    if not isinstance(format, str) or format not in ("png", "svg"):
        raise ValueError(f"format={_shown(format)} is not 'png' or 'svg'")
    if format == "png" and not _core.PAINTS_PNG:
        raise ValueError("format='png': this build paints no PNG (cairo was not found when it was built); "
                         "ask for format='svg'")
    return _core.render([flight._study for flight in given], camera["azimuth"], camera["elevation"],
                        camera["distance"], camera["time"], width, height, format == "svg")


_MOST_AXIS_VALUES = _core.MOST_AXIS_VALUES


def _axis_values(name: str, field: str, value: Any) -> "str | list":
    """A sweep value as the explorer's range text, or as a list of decimals,
    checked: a bad one raises with the keyword (and the place in a sequence).
    Each value of a sequence is read as fly reads one."""
    if isinstance(value, np.ndarray) and value.ndim == 0:
        value = value[()]
    if isinstance(value, str):
        if "\0" in value:
            raise ValueError(f"{name}={_shown(value)}: a range holds no NUL")
        problem = _core.range_problem(field, value)
        if problem is not None:
            raise ValueError(f"{name}={_shown(value)}: {problem}")
        return value
    if isinstance(value, (bytes, bytearray, memoryview, Mapping, Set)):
        raise TypeError(f"{name}: a number, a range string or a sequence of numbers, not {type(value).__name__}")
    if isinstance(value, np.ndarray):
        if value.ndim != 1:
            raise TypeError(f"{name}: a sequence of numbers, not a {value.ndim}-d array")
        if value.size > _MOST_AXIS_VALUES:
            raise ValueError(f"{name}: more than {_MOST_AXIS_VALUES} values")
        originals = value
        if value.dtype.kind in "iu":
            items = [str(number) for number in value.tolist()]
        elif value.dtype.kind == "f":
            items = [repr(number) for number in value.astype(np.float64).tolist()]
        else:
            items = [_launch_text(f"{name}[{i}]", item) for i, item in enumerate(value)]
    elif hasattr(value, "__iter__"):
        originals = list(itertools.islice(value, _MOST_AXIS_VALUES + 1))
        if len(originals) > _MOST_AXIS_VALUES:
            raise ValueError(f"{name}: more than {_MOST_AXIS_VALUES} values")
        items = [_launch_text(f"{name}[{i}]", item) for i, item in enumerate(originals)]
    else:
        originals = None
        items = [_launch_text(name, value)]
    if not items:
        raise ValueError(f"{name}: an empty sequence has no values")
    problem = _core.axis_problem(field, items)
    if problem is not None:
        index, why = problem
        if originals is None:
            raise ValueError(f"{name}={_shown(value)} {why}")
        raise ValueError(f"{name}[{index}]={_shown(originals[index])} {why}")
    return items


def _grid(velocity, aim, tilt, lay_down) -> tuple:
    """The grid's ranges (the explorer's range texts) and its values given one
    by one, each by field, and its number of throws."""
    axes, ranges = {}, {}
    for key, value in zip(_AXES, (velocity, aim, tilt, lay_down)):
        if value is None:
            continue
        field = _AXES[key]
        values = _axis_values(key, field, value)
        if isinstance(values, str):
            ranges[field] = values
        else:
            axes[field] = values
    size, count = _core.grid_count(ranges, axes)
    if size > _core.MOST_THROWS:
        raise ValueError(f"the grid has {count} throws, more than the {_core.MOST_THROWS} of one sweep")
    return ranges, axes, size


def _columns(table: Mapping[str, np.ndarray]) -> dict:
    """The engine's table as one array per column, by name, in the explorer's
    order: views of the table's arrays."""
    kinds = {}
    for kind, names in (("numbers", _NUMBER_COLUMNS), ("counts", _COUNT_COLUMNS), ("words", _WORD_COLUMNS)):
        for i, name in enumerate(names):
            kinds[name] = table[kind][i]
    return {name: kinds[name] for name in COLUMNS}


def _frame(table: Mapping[str, np.ndarray]):
    """The engine's table as a DataFrame when pandas is there, else as numpy
    arrays by column. The outcome and the fault come as their places among
    OUTCOMES and FAULTS (-1: no fault). The DataFrame keeps the table's
    numbers as they are, one block, no copy."""
    try:
        import pandas as pd
    except ImportError:
        arrays = _columns(table)
        for name in _WORD_COLUMNS:
            arrays[name] = np.asarray(_WORDS[name] + [None], dtype=object)[arrays[name]]
        return arrays
    try:
        return _frame_of_blocks(pd, table)
    except (ImportError, AttributeError, TypeError, ValueError):  # a pandas whose internals differ
        pass
    frame = pd.DataFrame(table["numbers"].T, columns=list(_NUMBER_COLUMNS), copy=False)
    others = _columns(table)
    for place, name in enumerate(COLUMNS):
        if name in _NUMBER_COLUMNS:
            continue
        column = others[name]
        if name in _WORDS:
            column = pd.Categorical.from_codes(column, categories=_WORDS[name])
        frame.insert(place, name, column)
    return frame


def _frame_of_blocks(pd, table: Mapping[str, np.ndarray]):
    """The DataFrame made of the table's arrays as its blocks: the numbers
    and the counts each one block as they are, no copy."""
    from pandas.core.internals import BlockManager
    from pandas.core.internals.api import make_block

    place = {name: i for i, name in enumerate(COLUMNS)}
    blocks = [make_block(table["numbers"], placement=[place[name] for name in _NUMBER_COLUMNS]),
              make_block(table["counts"], placement=[place[name] for name in _COUNT_COLUMNS])]
    for i, name in enumerate(_WORD_COLUMNS):
        words = pd.Categorical.from_codes(table["words"][i], categories=_WORDS[name])
        blocks.append(make_block(words, placement=[place[name]], ndim=2))
    rows = table["numbers"].shape[1]
    return pd.DataFrame(BlockManager(blocks, [pd.Index(list(COLUMNS)), pd.RangeIndex(rows)]))


def _concatenate(parts: Sequence[Mapping[str, np.ndarray]]) -> dict:
    """Tables one after the other."""
    joined = {}
    for kind, dtype, names in (("numbers", np.float64, _NUMBER_COLUMNS), ("counts", np.int64, _COUNT_COLUMNS),
                               ("words", np.int8, _WORD_COLUMNS)):
        arrays = [part[kind] for part in parts]
        joined[kind] = np.concatenate(arrays, axis=1) if arrays else np.empty((len(names), 0), dtype=dtype)
    return joined


@_with_figures
def sweep(
    velocity: Any = None,
    aim: Any = None,
    tilt: Any = None,
    lay_down: Any = None,
    jobs: "int | None" = None,
    best: "int | None" = None,
    refine: bool = False,
    metric: "str | None" = None,
    client: Any = None,
    progress: bool = False,
):
    """Fly a grid of throws, as boomerang-explore does, and give its rows.

    Each of velocity, aim, tilt and lay_down (the explorer's --velocity, --aim,
    --tilt and --lay-down) is a number, a range string in the explorer's form
    ("20:40:0.5" is 20, 20.5, ... 40, worked out exactly in decimal; "20:40"
    steps by 1), or a sequence or 1-d array of values; each value, alone or
    in a sequence, is read as ``fly`` reads one. One left out takes the explorer's
    default (velocity {velocity_default}, aim {aim_default}, tilt {tilt_default}, lay down {layDown_default}). The grid is every
    combination, velocity outermost and lay down innermost: at most {MOST_THROWS}
    throws, and {MOST_AXIS_VALUES} values along each.

    The result has the explorer's columns in its order and its rows in its
    order (a pandas DataFrame, or a dict of numpy arrays without pandas),
    equal value for value to ``boomerang-explore`` on the same grid. The
    columns keep the CSV's names (``layDown``, ``returnDistance``; the
    module's help lists them); ``outcome`` and ``fault`` are categoricals,
    and ``fault`` is missing (NaN) for a throw that did not fail.

    jobs    threads to fly on, 1 to {MOST_JOBS} (default: every core); the GIL is
            released
    best    only the N best throws that land, 1 to {MOST_BEST}, best first,
            equals in grid order: the rows of ``boomerang-explore --best N``
    metric  what best ranks by (with best), one of METRICS:
            "returnDistance" (the default: nearest return first),
            "landingDistance" (smallest first), "maxHeight", "flightTime"
            or "steps" (largest first): ``--metric``
    refine  from each of the best throws, search nearby launch values for a
            better figure by the same ranking (with best): the rows of
            ``--best N --refine``
    client  a dask.distributed Client: the grid is split into tasks of about
            a second each, flown on the cluster's workers and gathered in grid
            order; the result equals the same sweep on one machine. With
            best, each task keeps the best N of its throws, and these are
            ranked (and refined) here, as ``boomerang-explore --from`` ranks
            the rows of shards put together
    progress  with a client, Dask's progress bar

    A bad value raises ValueError (TypeError for what is not a number or a
    range) naming the keyword: ``aim=60 is out of range {aim_range}``.
    Ctrl-C stops the sweep of the main thread with KeyboardInterrupt; sweeps
    on other threads go on. The explorer's engine fills the table's own
    arrays on its threads, so a sweep costs its table (about 122 bytes a
    row) and a few megabytes more while it runs.
    """
    ranges, axes, size = _grid(velocity, aim, tilt, lay_down)
    for name, value in (("jobs", jobs), ("best", best)):
        if value is None:
            continue
        if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)) or not 1 <= value <= _MOST[name]:
            raise ValueError(f"{name}={_shown(value)} is not a whole number from 1 to {_MOST[name]}")
    if metric is not None:
        if metric not in METRICS:
            raise ValueError(f"metric={_shown(metric)} is not one of {', '.join(repr(m) for m in METRICS)}")
        if best is None:
            raise ValueError(f"metric={metric!r} ranks the best throws: it needs best=N")
    if refine and best is None:
        raise ValueError("refine=True refines the best throws: it needs best=N")
    options = dict(best=None if best is None else int(best), metric=metric, refine=bool(refine))
    threads = int(jobs) if jobs else 0  # 0: every core
    if client is not None:
        from ._dask import best_on_cluster, sweep_on_cluster

        if best is not None:
            table = best_on_cluster(client, ranges, axes, options, size, _THROWS_PER_TASK, progress, threads)
        else:
            table = sweep_on_cluster(client, ranges, axes, size, _THROWS_PER_TASK, progress)
    else:
        table = _core.sweep(ranges, axes, 0, size, threads, **options)
    return _frame(table)
