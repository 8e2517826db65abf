"""Helpers shared by the installer's end-to-end scripts (setup_e2e and
setup_wizard_e2e): reading the logs the programs write and waiting on them."""
import time


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def wait_for(predicate, seconds, step=0.2):
    """The predicate's first true value within the time, else its last value."""
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()
