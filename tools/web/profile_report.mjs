// Where the game's largest frames went, from a CPU profile of the browser (Chrome's .cpuprofile,
// taken by browser_test.mjs --profile PATH with a build that keeps its functions' names:
// tools/web/build.sh --profile). A frame is a run of samples inside the game's frame callback;
// for each of the largest, the functions under it that took at least a tenth of it, as a tree;
// before them, how much text the frames made as they drew it and how much they made ahead.
// Usage: node profile_report.mjs PROFILE [FRAMES]   (the FRAMES largest, default 12)
//        node profile_report.mjs PROFILE '#N'       (the profile's frame N in more detail)
import fs from "node:fs";

const FRAME = /frameCallback/;

// Names as the profile gives them, shortened to what tells functions apart.
function shortName(n) {
  let s = n || "(anonymous)";
  s = s.replace(/\(anonymous namespace\)::/g, "").replace(/std::__2::/g, "std::");
  // Argument lists and template arguments make the lines unreadable; the name is enough.
  let depth = 0, out = "";
  for (const ch of s) {
    if (ch === "<" || ch === "(") depth++;
    if (depth === 0) out += ch;
    if (ch === ">" || ch === ")") depth = Math.max(0, depth - 1);
  }
  return out || s;
}

// The profile's frames: each a list of [stack (names from the frame callback down), µs].
export function framesOf(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const stackCache = new Map();
  const stackOf = (id) => {
    if (stackCache.has(id)) return stackCache.get(id);
    const names = [];
    for (let k = id; k !== undefined; k = parent.get(k)) names.push(byId.get(k).callFrame.functionName);
    names.reverse();
    const at = names.findIndex((x) => FRAME.test(x));
    const st = at < 0 ? null : names.slice(at + 1).map(shortName);
    stackCache.set(id, st);
    return st;
  };
  const gc = (id) => /garbage collector/.test(byId.get(id).callFrame.functionName);
  const frames = [];
  let cur = null;
  const { samples, timeDeltas } = profile;
  for (let k = 0; k < samples.length; k++) {
    const dur = k + 1 < timeDeltas.length ? timeDeltas[k + 1] : 0;
    const st = stackOf(samples[k]);
    if (st) {
      if (!cur) frames.push((cur = []));
      cur.push([st, dur]);
    } else if (cur && gc(samples[k])) {
      cur.push([["(garbage collector)"], dur]);  // within a frame: part of it
    } else {
      cur = null;
    }
  }
  return frames;
}

const total = (fr) => fr.reduce((a, [, d]) => a + d, 0);

// A frame's call tree, the branches under a tenth of the frame left out.
function tree(fr, share = 0.1, maxDepth = 14) {
  const root = { t: 0, kids: new Map() };
  for (const [st, d] of fr) {
    let n = root;
    n.t += d;
    for (const name of st.slice(0, maxDepth)) {
      if (!n.kids.has(name)) n.kids.set(name, { t: 0, kids: new Map() });
      n = n.kids.get(name);
      n.t += d;
    }
  }
  const lines = [];
  const walk = (n, depth) => {
    const kids = [...n.kids].sort((a, b) => b[1].t - a[1].t);
    for (const [name, k] of kids) {
      if (k.t < share * root.t) continue;
      lines.push(`${"  ".repeat(depth)}${(k.t / 1000).toFixed(1)} ms ${name}`);
      walk(k, depth + 1);
    }
  };
  walk(root, 0);
  return lines;
}

// Text work a frame: texts made in the frame that draws them (SdlRenderer::drawText and the
// measures) and texts made ahead (SdlRenderer::prepareText), as percentiles over the frames.
export function textReport(frames) {
  const per = frames.map((fr) => {
    let ahead = 0, drawn = 0;
    for (const [st, d] of fr) {
      if (st.includes("SdlRenderer::prepareText")) ahead += d;
      else if (st.includes("SdlRenderer::drawText") || st.includes("SdlRenderer::measureText")) drawn += d;
    }
    return { ahead, drawn };
  });
  const line = (name, xs) => {
    const s = [...xs].sort((a, b) => a - b);
    const at = (q) => (s[Math.floor(q * (s.length - 1))] / 1000).toFixed(1);
    const over = (ms) => s.filter((x) => x > ms * 1000).length;
    return `${name}: p95 ${at(0.95)} ms, p99 ${at(0.99)} ms, max ${at(1)} ms a frame; over 5 ms in ${over(5)}, over 10 ms in ${over(10)}`;
  };
  return [line("text made in the frame", per.map((r) => r.drawn)), line("text made ahead", per.map((r) => r.ahead))];
}

// The largest frames, each its length and tree; `work` (the page's frame figures) numbers them
// when the profile holds as many frames as the page counted.
export function profileReport(profile, work = null, n = 8) {
  const frames = framesOf(profile);
  const numbered = work && Math.abs(work.length - frames.length) <= 2;
  const lines = [`${frames.length} frames in the profile${work ? `, ${work.length} counted by the page` : ""}`];
  lines.push(...textReport(frames));
  frames
    .map((fr, i) => [i, fr, total(fr)])
    .sort((a, b) => b[2] - a[2])
    .slice(0, n)
    .forEach(([i, fr, t]) => {
      lines.push(`${numbered ? "#" + i + " " : ""}${(t / 1000).toFixed(1)} ms`);
      for (const l of tree(fr)) lines.push("  " + l);
    });
  return lines;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const profile = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const arg = process.argv[3] || "12";
  if (arg.startsWith("#")) {  // one frame of the profile, in more detail
    const fr = framesOf(profile)[Number(arg.slice(1))];
    console.log(`${(total(fr) / 1000).toFixed(1)} ms`);
    for (const l of tree(fr, 0.02, 30)) console.log("  " + l);
  } else {
    for (const l of profileReport(profile, null, Number(arg))) console.log(l);
  }
}
