"""Sweep aim against velocity, map how near each throw comes back, and fly the
best one: run with PYTHONPATH=build/python /usr/bin/python3 examples/return-map.py
(it writes return-map.png in the current folder, and needs matplotlib:
Debian's python3-matplotlib)."""

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

import boomerang

rows = boomerang.sweep(velocity="20:40:0.5", aim="0:45:1")
table = rows.pivot(index="aim", columns="velocity", values="returnDistance")

figure, (left, right) = plt.subplots(1, 2, figsize=(11, 4.5))
image = left.pcolormesh(table.columns, table.index, table, cmap="viridis", shading="nearest")
figure.colorbar(image, ax=left, label="closest return (m)")
left.set_xlabel("velocity (m/s)")
left.set_ylabel("aim (degrees)")
left.set_title("tilt 10, lay down 7")

best = rows.loc[rows["returnDistance"].idxmin()]
left.plot([best["velocity"]], [best["aim"]], "w+", markersize=12)
flight = boomerang.fly(velocity=best["velocity"], aim=best["aim"])
right.plot(flight.x, flight.y, label="path, seen from above")
# The thrower stands where the path starts.
right.plot(flight.x[:1], flight.y[:1], "ko", label="thrower")
right.legend(loc="best")
right.set_aspect("equal")
right.set_xlabel("x (m), along the throw")
right.set_ylabel("y (m), across it")
right.set_title(f"velocity {best['velocity']:g}, aim {best['aim']:g}: {flight.summary['outcome']}")
figure.tight_layout()
figure.savefig("return-map.png", dpi=100)
print(f"best: velocity {best['velocity']:g} m/s, aim {best['aim']:g} degrees, "
      f"closest return {best['returnDistance']:.1f} m at {best['returnTime']:.1f} s")
