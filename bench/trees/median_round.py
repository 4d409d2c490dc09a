"""The median of a pair's rounds, as the paired scripts count it: each round
is one paired.py run (a JSON file, the first command's results first), its
ratio the first command's median time over the second's, and the round whose
ratio is the median counts.

    from median_round import median_round
    ratio, first, second, ratios = median_round(paths)

ratios are every round's, sorted: their spread goes beside the median.
"""
import json


def median_round(paths):
    pairs = []
    for path in paths:
        results = json.load(open(path))["results"]
        pairs.append((results[0]["median"] / results[1]["median"], results[0]["median"], results[1]["median"]))
    pairs.sort()
    ratio, first, second = pairs[len(pairs) // 2]
    return ratio, first, second, [p[0] for p in pairs]
