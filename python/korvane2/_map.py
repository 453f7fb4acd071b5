"""The map of a sweep's outcome over two swept parameters: the status of every run and
the root okf its first ring found where it closed, as an SVG or PNG picture (matplotlib)."""

import numpy as np

# The colour of each status: 0 complete, 1 run-time failure, 2 refused input, 3 the
# iteration stop, 4 a ring not closed or bodies at one place.
STATUS_COLOURS = {0: "#2e7d32", 1: "#6a1b9a", 2: "#9e9e9e", 3: "#c62828", 4: "#ef6c00"}


def draw_map(table, x, y, path):
    """Draws the runs of `table` (a sweep's DataFrame) over the parameters `x` and `y`;
    where other parameters were swept too, the first run of each (x, y) is shown."""
    import matplotlib

    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "korvane2"  # the same SVG bytes every time
    import matplotlib.pyplot as plt
    from matplotlib.colors import BoundaryNorm, ListedColormap

    first = table.groupby([y, x], sort=True).first().reset_index()
    xs = np.sort(first[x].unique())
    ys = np.sort(first[y].unique())
    status = first.pivot(index=y, columns=x, values="status").reindex(index=ys, columns=xs)
    # The root only where ring 1 closed: elsewhere okf is wherever the iteration stopped.
    if "okf_1" in first:
        closed = first["closed_1"].eq(True)
        first = first.assign(root=first["okf_1"].where(closed))
        okf = first.pivot(index=y, columns=x, values="root").reindex(index=ys, columns=xs)
    else:
        okf = status * np.nan

    statuses = sorted(STATUS_COLOURS)
    cmap = ListedColormap([STATUS_COLOURS[s] for s in statuses])
    norm = BoundaryNorm([s - 0.5 for s in statuses] + [statuses[-1] + 0.5], cmap.N)
    fig, (left, right) = plt.subplots(1, 2, figsize=(10, 4.2), constrained_layout=True)
    image = left.pcolormesh(xs, ys, status.to_numpy(dtype=float), cmap=cmap, norm=norm, shading="nearest")
    left.set_title("status")
    bar = fig.colorbar(image, ax=left, ticks=statuses)
    bar.ax.set_yticklabels(["0 complete", "1 failure", "2 refused", "3 okf2 = 0", "4 not closed"])
    image = right.pcolormesh(xs, ys, okf.to_numpy(dtype=float), cmap="viridis", shading="nearest")
    right.set_title("okf of ring 1 where it closed (the root found)")
    fig.colorbar(image, ax=right)
    for ax in (left, right):
        ax.set_xlabel(x)
        ax.set_ylabel(y)
    fig.savefig(path, metadata={"Date": None} if str(path).endswith(".svg") else None)
    plt.close(fig)
