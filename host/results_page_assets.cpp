// The results page's style sheet and script, inline in every page so that it works from the
// file system with nothing fetched.
//
// The script works on the inline pictures (one per result drawing, all framed alike, so one
// view box shows the same place in each): one view shared by every picture, so that the old
// and the new drawing side by side always move together; switches that show or hide a
// markup kind's group; the list of differences from the page data. The page also takes
// commands from its address after '#', joined by '&' (mode=side, hide=MDLX_NAD,
// zoom=2, drag=old,DX,DY, select=HANDLE, next, prev, panes, safe), so that a view can be
// linked to and a browser run without a person can put the page in a state.
#include "host/results_page.h"

namespace mdlx::hostapp {

// Pictures fill their pane, and non-scaling-stroke keeps line widths fixed on screen at any zoom.
// In overlay mode the second picture in the old pane loses its background and is drawn at 80%
// opacity, so the old one shows through. The pictures' own legend layer is hidden there and under
// safe colours. The body.safe rules give each markup kind the same colours as the script's SAFE
// table, so the two must change together. body.panes hides everything but the panes.
const char* const kPageStyle = R"CSS(
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.4 system-ui, sans-serif; color: #1a1a1a; background: #f4f4f4; }
header { padding: 6px 12px; background: #fff; border-bottom: 1px solid #ccc; }
h1 { font-size: 17px; margin: 0 0 6px; }
h1 .vs { font-weight: normal; color: #555; }
h2 { font-size: 14px; margin: 10px 0 4px; }
#toolbar { display: flex; flex-wrap: wrap; gap: 12px; align-items: center; }
#toolbar button { min-width: 32px; }
button { font: inherit; padding: 2px 8px; border: 1px solid #888; background: #fff; border-radius: 3px; cursor: pointer; }
button[aria-pressed="true"] { background: #1a1a1a; color: #fff; }
button:focus-visible, input:focus-visible { outline: 3px solid #0072b2; outline-offset: 1px; }
.hint { color: #555; font-size: 12px; }
#main { display: flex; height: calc(100vh - 74px); min-height: 420px; }
#side { width: 320px; flex: none; overflow: auto; padding: 0 12px 12px; background: #fff; border-right: 1px solid #ccc; }
#views { flex: 1; display: flex; gap: 4px; padding: 4px; min-width: 0; }
.pane { position: relative; flex: 1; min-width: 0; background: #fff; border: 1px solid #bbb; overflow: hidden; cursor: grab; touch-action: none; }
.pane.dragging { cursor: grabbing; }
.pane[hidden] { display: none; }
.pane > svg { position: absolute; inset: 0; width: 100%; height: 100%; display: block; }
.pane .label { position: absolute; left: 6px; top: 4px; z-index: 2; background: rgba(255,255,255,.85); padding: 0 4px; font-size: 12px; pointer-events: none; }
.pane .missing { margin: 40px 20px; color: #a00; }
.pane.overlay > svg + svg .background { display: none; }
.pane.overlay > svg + svg { opacity: .8; }
/* The legends drawn into the drawings name the drawings' own colours: over each other they
   would mix, and with the page's colours they would mislead; the page's legend stands. */
.pane.overlay > svg g[data-layer="MDLX_LEGEND"], body.safe g[data-layer="MDLX_LEGEND"] { display: none; }
svg path, svg circle { vector-effect: non-scaling-stroke; }
g[data-kind="MDLX_OCH"] path:not([fill]), g[data-kind="MDLX_NCH"] path:not([fill]) { stroke-dasharray: 8 3; }
g[data-kind="MDLX_ODL"] path:not([fill]) { stroke-dasharray: 2 3; }
g[data-kind="MDLX_NAD"] path:not([fill]) { stroke-width: 2; }
g.markup.hidden { display: none; }
/* A filled area of one kind (a solid hatch added) would hide what another kind draws under it
   (the text it was changed around, the hatch it replaced): markup fills are see-through. */
g.markup path[fill]:not([fill="none"]) { fill-opacity: .45; }
g.selected path { stroke-width: 3; }
.mark { pointer-events: none; }
.mark rect { fill: none; vector-effect: non-scaling-stroke; }
.mark .outer { stroke: #000; stroke-width: 5; }
.mark .inner { stroke: #f0e442; stroke-width: 2; }
body.safe g[data-kind="MDLX_OUN"] [stroke]:not([stroke="none"]), body.safe g[data-kind="MDLX_NUN"] [stroke]:not([stroke="none"]) { stroke: #999; }
body.safe g[data-kind="MDLX_OUN"] [fill], body.safe g[data-kind="MDLX_NUN"] [fill] { fill: #999; }
body.safe g[data-kind="MDLX_OCH"] [stroke]:not([stroke="none"]) { stroke: #e69f00; }
body.safe g[data-kind="MDLX_OCH"] [fill] { fill: #e69f00; }
body.safe g[data-kind="MDLX_NCH"] [stroke]:not([stroke="none"]) { stroke: #56b4e9; }
body.safe g[data-kind="MDLX_NCH"] [fill] { fill: #56b4e9; }
body.safe g[data-kind="MDLX_ODL"] [stroke]:not([stroke="none"]) { stroke: #d55e00; }
body.safe g[data-kind="MDLX_ODL"] [fill] { fill: #d55e00; }
body.safe g[data-kind="MDLX_NAD"] [stroke]:not([stroke="none"]) { stroke: #0072b2; }
body.safe g[data-kind="MDLX_NAD"] [fill] { fill: #0072b2; }
.kind { display: flex; align-items: center; gap: 8px; padding: 2px 0; }
.kind svg { width: 44px; height: 14px; flex: none; }
.kind svg line { stroke-width: 2; }
.kind.absent { color: #888; }
#list { font-size: 13px; }
#list details { margin: 2px 0; }
#list summary { cursor: pointer; font-weight: 600; }
#list .type { margin: 4px 0 0 14px; color: #333; }
#list button.diff { display: block; width: calc(100% - 28px); margin: 1px 0 1px 28px; text-align: left; border: 1px solid transparent; background: none; padding: 1px 4px; font-family: ui-monospace, monospace; font-size: 12px; }
#list button.diff { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
#list button.diff:hover { border-color: #999; }
#list button.diff.current { background: #1a1a1a; color: #fff; }
.steps { display: flex; gap: 6px; align-items: center; }
#warnings pre, #reports pre { white-space: pre-wrap; font: 12px/1.35 ui-monospace, monospace; }
#warnings .problems { color: #a00; padding-left: 18px; }
#warnings .none { color: #555; }
#files ul { padding-left: 18px; margin: 0; }
#reports { padding: 8px 12px; background: #fff; border-top: 1px solid #ccc; }
#reports summary { cursor: pointer; font-weight: 600; }
#reports pre { overflow-x: auto; white-space: pre; }
body.panes header, body.panes #side, body.panes #reports, body.panes .label { display: none; }
body.panes #main { height: 100vh; }
body.panes #views { padding: 0; gap: 0; }
body.panes .pane { border: 0; }
)CSS";

// All panes share one view in picture units, which show writes to every picture's viewBox. zoomAt
// keeps the given point fixed: f = 2 around x = 50, with view x 0 and w 100, gives x 25 and w 50.
// clampView keeps the width between HOME.w/4000 and eight picture widths, scaling the height
// alike. A wheel delta of 100 zooms by 1.0015^-100, about 0.86. Selecting briefly unhides the pane
// to measure the entity. Stepping wraps in list order. Address commands run after combined mode is
// set, and again on every hash change.
const char* const kPageScript = R"JS(
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const W = data.width, H = data.height;
  const KINDS = [
    ["MDLX_OUN", "Unchanged (old)", "solid"], ["MDLX_OCH", "Changed (old)", "dashed"],
    ["MDLX_ODL", "Erased", "dotted"], ["MDLX_NUN", "Unchanged (new)", "solid"],
    ["MDLX_NCH", "Changed (new)", "dashed"], ["MDLX_NAD", "Added", "thick"]];
  const SAFE = { MDLX_OUN: "#999999", MDLX_NUN: "#999999", MDLX_OCH: "#e69f00",
    MDLX_NCH: "#56b4e9", MDLX_ODL: "#d55e00", MDLX_NAD: "#0072b2" };
  const DASH = { dashed: "8 3", dotted: "2 3", solid: "", thick: "" };
  const NS = "http://www.w3.org/2000/svg";
  const label = Object.fromEntries(KINDS.map(k => [k[0], k[1]]));

  const panes = {};
  document.querySelectorAll(".pane").forEach(p => {
    panes[p.dataset.picture] = p;
    const s = p.querySelector("svg");
    if (s) s.setAttribute("data-picture", p.dataset.picture);
  });
  const svgOf = name => document.querySelector('.pane > svg[data-picture="' + name + '"]');
  const allSvgs = () => Array.from(document.querySelectorAll(".pane > svg"));

  // The one view every picture shows, in picture units. The page opens on the drawing: where
  // most of its entities lie when a few far from the rest would leave it a speck in the
  // extents (data.home), else the whole picture.
  const HOME = data.home ? { x: data.home[0], y: data.home[1], w: data.home[2], h: data.home[3] }
                         : { x: 0, y: 0, w: W, h: H };
  let view = Object.assign({}, HOME);
  function show() {
    const box = view.x + " " + view.y + " " + view.w + " " + view.h;
    allSvgs().forEach(s => s.setAttribute("viewBox", box));
  }
  function clampView() {
    const minW = HOME.w / 4000, maxW = W * 8;
    if (view.w < minW) { view.h *= minW / view.w; view.w = minW; }
    if (view.w > maxW) { view.h *= maxW / view.w; view.w = maxW; }
  }
  // Zooms by `f` (greater than 1 closer) around the picture point (px, py).
  function zoomAt(f, px, py) {
    view = { x: px - (px - view.x) / f, y: py - (py - view.y) / f, w: view.w / f, h: view.h / f };
    clampView();
    show();
  }
  function zoomCentre(f) { zoomAt(f, view.x + view.w / 2, view.y + view.h / 2); }
  function fit() { view = Object.assign({}, HOME); show(); }
  function extents() { view = { x: 0, y: 0, w: W, h: H }; show(); }
  // Device pixels per picture unit in `svg` (the view box fits the element, centred).
  function scaleOf(svg) {
    const r = svg.getBoundingClientRect();
    return Math.min(r.width / view.w, r.height / view.h) || 1;
  }
  function toPicture(svg, clientX, clientY) {
    const m = svg.getScreenCTM();
    if (!m) return { x: view.x + view.w / 2, y: view.y + view.h / 2 };
    const p = new DOMPoint(clientX, clientY).matrixTransform(m.inverse());
    return { x: p.x, y: p.y };
  }
  function panBy(dx, dy, svg) {  // dx, dy in device pixels
    const s = scaleOf(svg);
    view.x -= dx / s; view.y -= dy / s;
    show();
  }

  // Pan by dragging, zoom by the wheel, in any pane.
  Object.values(panes).forEach(pane => {
    let last = null;
    pane.addEventListener("pointerdown", e => {
      if (e.button !== 0) return;
      last = { x: e.clientX, y: e.clientY };
      pane.classList.add("dragging");
      try { pane.setPointerCapture(e.pointerId); } catch (err) { /* a synthetic pointer */ }
    });
    pane.addEventListener("pointermove", e => {
      if (!last) return;
      const svg = pane.querySelector("svg");
      if (svg) panBy(e.clientX - last.x, e.clientY - last.y, svg);
      last = { x: e.clientX, y: e.clientY };
    });
    const end = () => { last = null; pane.classList.remove("dragging"); };
    pane.addEventListener("pointerup", end);
    pane.addEventListener("pointercancel", end);
    pane.addEventListener("wheel", e => {
      const svg = pane.querySelector("svg");
      if (!svg) return;
      e.preventDefault();
      const p = toPicture(svg, e.clientX, e.clientY);
      zoomAt(Math.pow(1.0015, -e.deltaY), p.x, p.y);
    }, { passive: false });
  });

  // Which pictures show: the combined drawing, old and new side by side, or old over new.
  let mode = "";
  function setMode(m) {
    if (!["combined", "side", "overlay"].includes(m)) return;
    if (m === "combined" && !svgOf("combined")) m = "side";
    mode = m;
    const oldPane = panes.old, newPane = panes.new;
    const newSvg = svgOf("new");
    // The new picture lives in its own pane, or over the old one.
    if (newSvg && m === "overlay" && svgOf("old")) oldPane.appendChild(newSvg);
    else if (newSvg && newSvg.parentNode !== newPane) newPane.appendChild(newSvg);
    oldPane.classList.toggle("overlay", m === "overlay");
    panes.combined.hidden = m !== "combined";
    oldPane.hidden = m === "combined";
    newPane.hidden = m !== "side";
    oldPane.querySelector(".label").textContent = m === "overlay" ? "Old drawing, new drawing over it" : "Old drawing";
    document.querySelectorAll("[data-mode]").forEach(b => b.setAttribute("aria-pressed", String(b.dataset.mode === m)));
    show();
  }
  document.querySelectorAll("[data-mode]").forEach(b => b.addEventListener("click", () => setMode(b.dataset.mode)));
  // A way of showing that has no picture to show (a basic comparison has one drawing) is off.
  document.querySelectorAll("[data-mode]").forEach(b => {
    b.disabled = b.dataset.mode === "combined" ? !svgOf("combined") : !(svgOf("old") || svgOf("new"));
  });

  // One switch per markup kind, also the legend: its colour and its line pattern.
  const present = new Set(Array.from(document.querySelectorAll("g.markup")).map(g => g.dataset.kind));
  const switches = {};
  function setKind(kind, visible) {
    document.querySelectorAll('g.markup[data-kind="' + kind + '"]').forEach(g => g.classList.toggle("hidden", !visible));
    if (switches[kind]) switches[kind].checked = visible;
  }
  function drawSwatches() {
    const safe = document.body.classList.contains("safe");
    document.querySelectorAll(".kind line").forEach(l => {
      const k = l.dataset.kind;
      l.setAttribute("stroke", safe ? SAFE[k] : (data.colours[k] || "#000"));
    });
  }
  const kindsBox = document.getElementById("kinds");
  KINDS.forEach(([kind, text, pattern]) => {
    if (!present.has(kind) && !(kind in data.colours)) return;
    const row = document.createElement("label");
    row.className = "kind" + (present.has(kind) ? "" : " absent");
    const box = document.createElement("input");
    box.type = "checkbox"; box.checked = true; box.disabled = !present.has(kind);
    box.addEventListener("change", () => setKind(kind, box.checked));
    switches[kind] = box;
    const sw = document.createElementNS(NS, "svg");
    sw.setAttribute("viewBox", "0 0 44 14");
    const line = document.createElementNS(NS, "line");
    line.setAttribute("x1", 2); line.setAttribute("y1", 7); line.setAttribute("x2", 42); line.setAttribute("y2", 7);
    line.dataset.kind = kind;
    if (DASH[pattern]) line.setAttribute("stroke-dasharray", DASH[pattern]);
    if (pattern === "thick") line.setAttribute("stroke-width", 4);
    sw.appendChild(line);
    const words = document.createElement("span");
    words.textContent = text + " (" + pattern + (present.has(kind) ? "" : ", none") + ")";
    row.append(box, sw, words);
    kindsBox.appendChild(row);
  });
  const safeBox = document.getElementById("safe-colours");
  safeBox.addEventListener("change", () => { document.body.classList.toggle("safe", safeBox.checked); drawSwatches(); });
  drawSwatches();

  // The list of differences, by kind, then by entity type.
  const diffs = data.differences;
  const buttons = [];
  let current = -1;
  const list = document.getElementById("list");
  document.getElementById("count").textContent = "(" + diffs.length + ")";
  const byKind = {};
  diffs.forEach((d, i) => { ((byKind[d.kind] = byKind[d.kind] || {})[d.type] = byKind[d.kind][d.type] || []).push(i); });
  KINDS.forEach(([kind]) => {
    if (!byKind[kind]) return;
    const group = document.createElement("details");
    group.open = true;
    const head = document.createElement("summary");
    const n = Object.values(byKind[kind]).reduce((a, v) => a + v.length, 0);
    head.textContent = label[kind] + " (" + n + ")";
    group.appendChild(head);
    Object.keys(byKind[kind]).sort().forEach(type => {
      const t = document.createElement("div");
      t.className = "type";
      t.textContent = type + " (" + byKind[kind][type].length + ")";
      group.appendChild(t);
      byKind[kind][type].forEach(i => {
        const b = document.createElement("button");
        b.type = "button"; b.className = "diff";
        b.textContent = diffs[i].type + "  layer " + diffs[i].layer + "  handle " + diffs[i].handle;
        b.dataset.handle = diffs[i].handle;
        b.title = b.textContent;
        b.addEventListener("click", () => select(i));
        buttons[i] = b;
        group.appendChild(b);
      });
    });
    list.appendChild(group);
  });
  // The order of stepping is the order of the list.
  const order = buttons.map((b, i) => i).filter(i => buttons[i]);
  order.sort((a, b) => buttons[a].compareDocumentPosition(buttons[b]) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1);

  function elementOf(d) {
    const svg = svgOf(d.picture);
    if (!svg) return null;
    return svg.querySelector('g.markup[data-kind="' + d.kind + '"] > g[data-handle="' + CSS.escape(d.handle) + '"]');
  }
  function clearMark() {
    document.querySelectorAll(".mark").forEach(m => m.remove());
    document.querySelectorAll("g.selected").forEach(g => g.classList.remove("selected"));
  }
  // Zooms every picture to difference `i` and marks it there.
  function select(i) {
    if (i < 0 || i >= diffs.length) return;
    const d = diffs[i];
    if (buttons[current]) buttons[current].classList.remove("current");
    current = i;
    buttons[i].classList.add("current");
    buttons[i].scrollIntoView({ block: "nearest" });
    document.getElementById("position").textContent = (order.indexOf(i) + 1) + " of " + diffs.length;
    clearMark();
    setKind(d.kind, true);
    const el = elementOf(d);
    if (!el) return;
    el.classList.add("selected");
    // Measured where it is drawn, even when its picture is not on show (the list comes from
    // the combined drawing, which the side-by-side view hides): a hidden box has no size.
    const pane = el.ownerSVGElement.parentNode, hidden = pane.hidden;
    pane.hidden = false;
    const b = el.getBBox();
    pane.hidden = hidden;
    const pad = Math.max(b.width, b.height) * 0.6 + HOME.w / 100;
    const w = b.width + 2 * pad, h = b.height + 2 * pad;
    view = { x: b.x + b.width / 2 - w / 2, y: b.y + b.height / 2 - h / 2, w: w, h: h };
    clampView();
    allSvgs().forEach(svg => {
      const g = document.createElementNS(NS, "g");
      g.setAttribute("class", "mark");
      ["outer", "inner"].forEach(c => {
        const r = document.createElementNS(NS, "rect");
        const m = HOME.w / 400;
        r.setAttribute("class", c);
        r.setAttribute("x", b.x - m); r.setAttribute("y", b.y - m);
        r.setAttribute("width", b.width + 2 * m); r.setAttribute("height", b.height + 2 * m);
        g.appendChild(r);
      });
      svg.appendChild(g);
    });
    show();
  }
  function step(by) {
    if (!order.length) return;
    const at = order.indexOf(current);
    select(order[at < 0 ? (by > 0 ? 0 : order.length - 1) : (at + by + order.length) % order.length]);
  }
  document.getElementById("next").addEventListener("click", () => step(1));
  document.getElementById("prev").addEventListener("click", () => step(-1));
  document.getElementById("zoom-in").addEventListener("click", () => zoomCentre(1.5));
  document.getElementById("zoom-out").addEventListener("click", () => zoomCentre(1 / 1.5));
  document.getElementById("zoom-fit").addEventListener("click", fit);
  document.getElementById("zoom-extents").addEventListener("click", extents);

  document.addEventListener("keydown", e => {
    if (e.target.closest && e.target.closest("input, textarea") || e.ctrlKey || e.metaKey || e.altKey) return;
    const svg = allSvgs().find(s => s.getBoundingClientRect().width > 0);
    const k = e.key, stepPx = 60;
    if (k === "+" || k === "=") zoomCentre(1.25);
    else if (k === "-" || k === "_") zoomCentre(0.8);
    else if (k === "0") fit();
    else if (k === "e") extents();
    else if (k === "ArrowLeft" && svg) panBy(stepPx, 0, svg);
    else if (k === "ArrowRight" && svg) panBy(-stepPx, 0, svg);
    else if (k === "ArrowUp" && svg) panBy(0, stepPx, svg);
    else if (k === "ArrowDown" && svg) panBy(0, -stepPx, svg);
    else if (k === "n" || k === "j") step(1);
    else if (k === "p" || k === "k") step(-1);
    else return;
    e.preventDefault();
  });

  // Commands from the address: for links to a view, and for runs without a person.
  function drag(name, dx, dy) {
    const pane = panes[name];
    if (!pane || pane.hidden) return;
    const r = pane.getBoundingClientRect();
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    const ev = (type, cx, cy) => pane.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: cx, clientY: cy, button: 0, pointerId: 1 }));
    ev("pointerdown", x, y); ev("pointermove", x + dx, y + dy); ev("pointerup", x + dx, y + dy);
  }
  function run(hash) {
    hash.replace(/^#/, "").split("&").filter(Boolean).forEach(cmd => {
      const eq = cmd.indexOf("=");
      const name = eq < 0 ? cmd : cmd.slice(0, eq);
      const arg = eq < 0 ? "" : decodeURIComponent(cmd.slice(eq + 1));
      if (name === "mode") setMode(arg);
      else if (name === "hide") arg.split(",").forEach(k => setKind(k, false));
      else if (name === "show") arg.split(",").forEach(k => setKind(k, true));
      else if (name === "zoom") zoomCentre(parseFloat(arg) || 1);
      else if (name === "fit") fit();
      else if (name === "extents") extents();
      else if (name === "drag") { const [p, dx, dy] = arg.split(","); drag(p, +dx, +dy); }
      else if (name === "select") { const i = diffs.findIndex(d => d.handle === arg); if (buttons[i]) buttons[i].click(); }
      else if (name === "next") step(1);
      else if (name === "prev") step(-1);
      else if (name === "panes") document.body.classList.add("panes");
      else if (name === "safe") { safeBox.checked = true; safeBox.dispatchEvent(new Event("change")); }
    });
  }
  document.getElementById("zoom-extents").hidden = !data.home;
  setMode("combined");
  run(location.hash);
  window.addEventListener("hashchange", () => run(location.hash));
})();
)JS";

}  // namespace mdlx::hostapp
