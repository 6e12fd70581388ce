#!/usr/bin/env python3
# Runs two builds' benchmarks alternately, N rounds, and prints the median of
# every counter per benchmark and build.
import json, os, statistics, subprocess, sys, tempfile
old, new, rounds, filt = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
extra_env = dict(os.environ)
results = {}  # (build, name) -> counter -> [values]
for r in range(rounds):
    for label, binary in (("old", old), ("new", new)):
        out = tempfile.mktemp(suffix=".json")
        subprocess.run([binary, "--benchmark_filter=" + filt, "--benchmark_out=" + out,
                        "--benchmark_out_format=json"], env=extra_env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            data = json.load(open(out))
        except Exception:
            continue
        os.unlink(out)
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                results.setdefault((label, b["name"]), {}).setdefault("error", []).append(b.get("error_message"))
                continue
            d = results.setdefault((label, b["name"]), {})
            for k, v in b.items():
                if isinstance(v, (int, float)) and k not in ("family_index", "per_family_instance_index",
                        "repetitions", "repetition_index", "threads", "iterations"):
                    d.setdefault(k, []).append(v)
            if "label" in b:
                d.setdefault("label", []).append(b["label"])
keys = ["project_us", "baseline_us", "ratio", "speed_share", "length_ratio", "opens", "files", "bytes", "complete"]
for (label, name) in sorted(results, key=lambda x: (x[1], x[0])):
    d = results[(label, name)]
    if "error" in d:
        print(f"{name:50s} {label}: error {d['error'][0]}")
        continue
    parts = []
    for k in keys:
        if k in d:
            parts.append(f"{k}={statistics.median(d[k]):.4g}")
    print(f"{name:50s} {label}: n={len(d.get('ratio', []))} " + " ".join(parts))
