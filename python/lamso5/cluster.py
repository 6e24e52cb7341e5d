"""A Dask client for the examples that spread work over a cluster: the
cluster running at an address, or a local one started (and closed) here."""

import contextlib


@contextlib.contextmanager
def dask_client(scheduler=None, workers=None):
    """A distributed.Client of the scheduler at ``scheduler`` ("tcp://host:8786"),
    or of a local cluster of ``workers`` one-thread workers (default: one per
    processor), closed when the block ends."""
    from distributed import Client, LocalCluster

    if scheduler:
        client, cluster = Client(scheduler), None
    else:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        yield client
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
