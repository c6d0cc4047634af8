from decimal import Decimal
from typing import Any, Literal, Sequence, Union, overload

import numpy as np
import numpy.typing as npt

# A launch value: a decimal string, an int, a float, a numpy integer or float
# (or a 0-d array of one), a Decimal; never a bool or bytes.
Value = Union[str, int, float, Decimal, np.integer[Any], np.floating[Any], npt.NDArray[Any]]
Axis = Union[Value, Sequence[Value], npt.NDArray[Any], None]

__version__: str
STATE_FIELDS: tuple[str, ...]
COLUMNS: tuple[str, ...]
METRICS: tuple[str, ...]
STEP_LIMIT: int
STEP_SECONDS: float
MOST_STUDY_THROWS: int
NOTEBOOK_SIZE: tuple[int, int]
Metric = Literal["returnDistance", "maxHeight", "flightTime", "steps", "landingDistance"]

def single(value: Value) -> float: ...

class Fault:
    kind: str
    site: str
    step: int
    def __init__(self, kind: str, site: str, step: int) -> None: ...
    @property
    def time(self) -> float: ...

class Flight:
    summary: dict[str, Any]
    fault: Fault | None
    mode: str
    step: npt.NDArray[np.int32]
    time: npt.NDArray[np.float32]
    x: npt.NDArray[np.float32]
    y: npt.NDArray[np.float32]
    z: npt.NDArray[np.float32]
    speed: npt.NDArray[np.float32]
    aimAngle: npt.NDArray[np.float32]
    tiltAngle: npt.NDArray[np.float32]
    spinPhase: npt.NDArray[np.float32]
    headingPhi: npt.NDArray[np.float32]
    headingPsi: npt.NDArray[np.float32]
    phiOffset: npt.NDArray[np.float32]
    psiOffset: npt.NDArray[np.float32]
    orientation: npt.NDArray[np.float32]
    discInclination: npt.NDArray[np.float32]
    def __len__(self) -> int: ...
    @property
    def columns(self) -> tuple[str, ...]: ...
    def to_dict(self) -> dict[str, npt.NDArray[Any]]: ...
    def to_pandas(self) -> Any: ...
    def _repr_png_(self) -> bytes | None: ...
    def _repr_svg_(self) -> str | None: ...

def fly(
    velocity: Value = 32,
    aim: Value = 15,
    tilt: Value = 10,
    lay_down: Value = 7,
    view_angle: Value = 30,
    mode: str = "perspective",
) -> Flight: ...

Number = Union[int, float, Decimal, np.integer[Any], np.floating[Any]]

@overload
def render(
    flights: Flight | Sequence[Flight],
    azimuth: Number | None = None,
    elevation: Number | None = None,
    distance: Number | None = None,
    time: Number | None = None,
    size: tuple[int, int] = (1600, 1200),
    format: Literal["png"] = "png",
) -> bytes: ...
@overload
def render(
    flights: Flight | Sequence[Flight],
    azimuth: Number | None = None,
    elevation: Number | None = None,
    distance: Number | None = None,
    time: Number | None = None,
    size: tuple[int, int] = (1600, 1200),
    *,
    format: Literal["svg"],
) -> str: ...

def sweep(
    velocity: Axis = None,
    aim: Axis = None,
    tilt: Axis = None,
    lay_down: Axis = None,
    jobs: int | None = None,
    best: int | None = None,
    refine: bool = False,
    metric: Metric | None = None,
    client: Any = None,
    progress: bool = False,
) -> Any: ...
