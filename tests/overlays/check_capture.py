"""Checks capture store files and history addendum lines with the standard json and base64 readers."""
import base64
import json
import sys


def pattern(address):
    return (address ^ (address >> 8) ^ (address >> 16)) & 0xFF


def check_store(path, expected):
    with open(path, encoding="latin-1") as f:
        windows = json.load(f)
    assert len(windows) == len(expected), (len(windows), len(expected))
    for w, e in zip(windows, expected):
        assert list(w) == ["schema", "load_addr", "size", "bytes_b64", "executed_pcs", "dispatch_entry_pcs",
                           "function_entry_pcs", "seeds"], list(w)
        assert w["schema"] == "corvantis overlay capture v2"
        assert w["load_addr"] == e["load_addr"], (w["load_addr"], e["load_addr"])
        assert w["size"] == e["size"], (w["size"], e["size"])
        raw = base64.b64decode(w["bytes_b64"], validate=True)
        assert len(raw) == w["size"]
        base = int(w["load_addr"], 16) & 0x1FFFFF
        assert all(raw[i] == pattern(base + i) for i in range(len(raw))), "bytes differ from RAM"
        assert w["executed_pcs"] == e["executed"], w["executed_pcs"]
        assert w["dispatch_entry_pcs"] == e["dispatch"], w["dispatch_entry_pcs"]
        assert w["seeds"] == w["dispatch_entry_pcs"]
        assert w["function_entry_pcs"] == []


def check_addendum(path, history_dir, expected):
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    assert lines[-1] == "", "last line must end with a line feed"
    lines = lines[:-1]
    assert len(lines) == len(expected), (len(lines), len(expected))
    for number, (line, e) in enumerate(zip(lines, expected), start=1):
        obj = json.loads(line)
        assert line == json.dumps(obj, separators=(",", ":")), "formatting white space in: " + line[:200]
        keys = ["schema", "game", "session", "sequence", "reason", "fnv64"]
        assert list(obj)[:6] == keys, list(obj)
        assert obj["schema"] == e["schema"], obj["schema"]
        assert obj["game"] == e["game"], obj["game"]
        assert obj["sequence"] == number, obj["sequence"]
        assert obj["reason"] == e["reason"]
        assert len(obj["fnv64"]) == 16 and obj["fnv64"] == obj["fnv64"].upper()
        copy = "%s/%s.json" % (history_dir, obj["fnv64"])
        with open(copy, encoding="latin-1") as f:
            stored = json.load(f)
        if e["schema"].endswith("v1"):
            assert list(obj)[6:] == ["captures"]
            assert obj["captures"] == stored, "embedded captures differ from the history copy"
        else:
            assert list(obj)[6:] == ["snapshot"]
            with open(obj["snapshot"], encoding="latin-1") as f:
                assert json.load(f) == stored


def main():
    mode = sys.argv[1]
    if mode == "store":
        check_store(sys.argv[2], json.loads(sys.argv[3]))
    elif mode == "addendum":
        check_addendum(sys.argv[2], sys.argv[3], json.loads(sys.argv[4]))
    else:
        raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main()
