"""The signed race caches of the test server's events: a race's start hands the game its cache
signed with the event's secret, and the race's end is taken only with that same cache."""

import hashlib
import time


def signature(secret, data):
    """The signature of a race cache's bytes under an event's secret."""
    return hashlib.sha256(secret + data).digest()


def signed_cache(records, secret, **fields):
    """A race cache of these fields, stamped now and signed with the event's secret."""
    data = records.encode(records.make("RaceCache", timestamp=int(time.time()), **fields))
    return records.make("RaceCacheSigned", raceCache=data, signature=signature(secret, data))


def is_started_cache(signed, started, secret):
    """Whether a race end's signed cache is the one its start gave: it carries the signature
    the start handed out (`started`, in hex) and that signature is the secret's over its bytes.
    A missing cache, a missing signature and a start that handed out none do not hold."""
    return (signed is not None and bool(signed.signature) and started is not None and
            signed.signature.hex() == started and
            signature(secret, signed.raceCache or b"") == signed.signature)
