// The shapes the page's modules pass between them: a technique, the steps
// it makes of a run, and a tab's panel with its elements and state.

/** One entry of a legend: the kind of mark, its class, what it means. */
export type LegendEntry = [kind: 'node' | 'edge' | 'link' | 'cell' | 'text', className: string, text: string];

/** A named example: its input (null for the built-in data), and the source node where one applies. */
export type Example = [name: string, input: string | null | (() => string), source?: number];

import type { Infer } from './shape_types';
import type { callShape } from './call_json.js';

/** An exercise level: its name, and a maker of a small input built to teach it. */
export type Exercise = [name: string, make: () => string, source?: number];

/** One call of a program's function, as the recorder wrote it. */
export type Call = Infer<typeof callShape>;

/** One part of a question put before a step in predict mode. */
export interface Part {
  prompt: string;
  /** the choices, as [value, label]; none for a typed answer */
  options?: [string, string][];
  /** the right answer as the learner would give it, shown after a second wrong try */
  expected: string;
  /** whether an answer is right */
  accepts: (answer: string) => boolean;
  /** the rule the step follows that this part asks about, said on a wrong answer */
  rule: string;
  /** what a wrong answer in particular misses (a tie: the rule for ties), or null */
  hint?: (answer: string) => string | null;
  /** a node picked in the graph's drawing answers it */
  pickNode?: boolean;
}

/** One step as the player shows it. */
export interface Step {
  /** the item of its run's list the step is of (a string, an integer), where the run is a list */
  item?: number;
  /** the question put before the step is shown, in predict mode; no part for no question */
  ask?: () => Part[];
  /** the step's note, as the recorder wrote it */
  note: string;
  /** a heading and its lines, shown in place of the note when there are many */
  list?: [string, string[]] | null;
  calls: Call[] | null;
  /** the calls the explorer made to work a value out, which the program does not make */
  ownCalls?: Call[];
  /** draw and table show, at a walked line, the state after that line */
  atLine?: boolean;
  /** what the programs had printed by the end of this step */
  output: () => string;
  /** the drawing's own text for a screen reader */
  label: string;
  /** draws the step into a drawing at the moment */
  draw: (drawing: SVGSVGElement, at: Moment) => void;
  /** fills the side table and the space under it */
  table: (table: HTMLTableElement, extra: HTMLElement, at: Moment) => void;
  /** fills the memory pane; gives its summary */
  memory: (parent: HTMLElement, at: Moment) => string;
}

/**
 * Where the learner stands in a step, and what the view adds, which a
 * step's panes are drawn from: the same moment draws the same panes,
 * on the page, in a saved file or beside another run.
 */
export interface Moment {
  /** the line walked to in the step, null for the step whole */
  line: import('./lines').Place | null;
  /** the call chosen in the code pane, null for the step's main call */
  call: number | null;
  /** the drawing's width, in CSS pixels */
  width: number;
  /** a question is open whose answer the results would give */
  asking: boolean;
  /** drawn again for a zoom or pan, not for a new moment */
  moved: boolean;
  /** the node chosen for a new edge in the graph's drawing, if any */
  chosen: number | null;
  /** the zoom of a drawing too wide to read whole; the drawing writes back the scales it allows */
  zoom: import('./zoom').Zoom | null;
}

/** One item of a run, what the run is made of (a visited node, a key, a string, an integer): its first step, and what it is. */
export interface Item {
  first: number;
  label: string;
}

/** Steps of one kind worth jumping between (an AVL run's rotations): what one is called, and which they are. */
export interface Landmark<R = Run> {
  /** one of them, as the buttons name it: "rotation" for "Next rotation" */
  name: string;
  /** the steps, ascending, from the recorder's JSON */
  steps(data: R): number[];
}

/** The recorder's JSON of a run that read correctly, as one of the techniques reads it. */
export type Run = import('./dijkstra_json').DijkstraRun | import('./avl_json').AvlRun |
  import('./convert_json').ConvertRun | import('./binary_json').BinaryRun | import('./program_json').ProgramRun;

/** A tab's own view state beside its run: the graph editor's, the zoom of a tree too wide to read whole. */
export interface Own {
  /** the node chosen for a new edge in the drawing, if any */
  chosen?: number | null;
  /** the graph editor's controls */
  edit?: { from: HTMLSelectElement; to: HTMLSelectElement; weight: HTMLInputElement; message: HTMLElement };
  /** the matrix was just edited through the editor, not typed */
  justEdited?: boolean;
  zoom?: import('./zoom').Zoom;
}

/**
 * A technique, reading runs of type R. Its readers are methods, so that a
 * technique of one run type stands among the page's techniques of any.
 */
export interface Technique<R = Run> {
  command: string;
  /** the steps of a run, from the recorder's JSON */
  steps(data: R): Step[];
  /** the items of the same run, in the order of their steps (those steps), the first starting at step 0 */
  items(data: R, steps: Step[]): Item[];
  /** steps of a kind the learner may jump between, where the technique has them */
  landmark?: Landmark<R>;
  legend: LegendEntry[];
  examples: Example[];
  random: () => string;
  /** exercises by level: a name, a maker of a small input that has the level's property, and the source */
  exercises: Exercise[];
  /** the calls that do a step's work, shown first, in this order */
  mainCalls: string[];
  /** rows of the editor */
  rows: number;
  /** the drawing's role: a group when its marks are controls, else an image */
  drawingRole: 'group' | 'img';
  /** sets the tab's own controls up, once */
  setUp?: (panel: Panel) => void;
  /** after a run that read correctly */
  afterRun?: (panel: Panel) => void;
  /** after the learner edits the input by hand */
  edited?: (panel: Panel) => void;
  /** Escape in the tab; gives whether it undid anything */
  cancel?: (panel: Panel) => boolean;
}

export interface View {
  run: HTMLButtonElement; first: HTMLButtonElement; back: HTMLButtonElement; play: HTMLButtonElement;
  next: HTMLButtonElement; last: HTMLButtonElement; speed: HTMLSelectElement; slider: HTMLInputElement;
  counter: HTMLOutputElement; link: HTMLAnchorElement; error: HTMLElement; kept: HTMLElement;
  place: HTMLElement; note: HTMLElement; svg: SVGSVGElement; zoom: HTMLElement; edit: HTMLElement;
  legend: HTMLElement; code: HTMLElement;
  memory: HTMLElement; examples: HTMLSelectElement; random: HTMLButtonElement;
  reset: HTMLButtonElement;
  /** the side table, what stands under it, and the output pane (what the programs printed so far) */
  sideTable: HTMLTableElement; underTable: HTMLElement; output: HTMLElement;
  /** the line grain's controls: Next line, Back line and where the walk is */
  nextLine: HTMLButtonElement; backLine: HTMLButtonElement; linePlace: HTMLOutputElement;
  /** the drawing's row, which holds the code pane too while lines are walked, and the panes' row */
  stage: HTMLElement; inside: HTMLElement;
  /** a run in the background: what the bar says of it, and its Stop */
  running: HTMLElement; runningSaid: HTMLElement; stopRun: HTMLButtonElement;
  /** under the drawing on a narrow screen: the walked line and what it wrote */
  lineNow: HTMLElement;
}

/** The controls that walk a run by item, by landmark and by call. */
export interface Walk {
  itemBack: HTMLButtonElement; itemNext: HTMLButtonElement; itemNumber: HTMLInputElement;
  itemOf: HTMLOutputElement; itemProblem: HTMLElement; marks: HTMLElement;
  markBack: HTMLButtonElement; markNext: HTMLButtonElement;
  callBack: HTMLButtonElement; callNext: HTMLButtonElement; callOf: HTMLOutputElement;
}

export interface Panel {
  technique: Technique;
  command: string;
  /** the tab's panel element, where each of its controls is found */
  section: HTMLElement;
  view: View;
  input: HTMLTextAreaElement;
  backdrop: HTMLElement;
  sourceInput: HTMLInputElement | null;
  steps: Step[];
  index: number;
  /** the run's items, and the steps its landmark marks (none where it has none) */
  items: Item[];
  marked: number[];
  walk: Walk;
  /** the last run that read correctly */
  data: Run | null;
  /** the input and source of the last good run, and the exercise level it was made for (null for none) */
  ran: { text: string; source: string; level: number | null } | null;
  builtin: string;
  /** the call chosen in the code pane, null for the step's main call */
  call: number | null;
  /** the line walked to in the step (Next line, Back line), null for the whole step */
  line: import('./lines').Place | null;
  /** Play's next step, while it plays */
  timer: ReturnType<typeof setTimeout> | null;
  addressTimer?: ReturnType<typeof setTimeout>;
  typing?: ReturnType<typeof setTimeout>;
  drawnWidth?: number;
  /** a technique's own state (the graph editor's, the zoom) */
  own: Own;
  /** the player's own doings, for a technique's controls */
  actions: {
    run: (how?: RunHow) => boolean;
    show: (moved?: boolean) => void;
    /** draws the drawing alone again (a zoom, a pan, new room) */
    redraw: () => void;
    /** shows step index, past any question (predict mode's own way forward) */
    reach: (index: number) => void;
  };
  predict: Predict;
}

/** Predict mode's state in a panel. */
export interface Predict {
  on: boolean;
  /** class mode: the question large, no answer typed and no score, the answer shown on Reveal */
  classroom: boolean;
  /** the steps whose question is answered or revealed */
  answered: Set<number>;
  asked: number;
  right: number;
  /** the question on screen: the step it comes before, its parts, the part on screen and the tries at it */
  pending: { step: number; parts: Part[]; part: number; tries: number; shown?: boolean } | null;
  /** answers the pending part with a node picked in the drawing; gives whether it took it */
  pick: (node: number) => boolean;
}

export interface RunHow {
  /** how the address follows: a new entry, the same one, or not at all */
  history?: 'push' | 'replace';
  /** stay at the step shown (an edit of the graph) */
  keepStep?: boolean;
  /** the step to show, from 0 */
  step?: number;
  /** the line of that step to show, by its number in the step from 1 (none, or past its last: the step whole) */
  line?: number | null;
  /** predict mode on for the new run */
  predict?: boolean;
  /** and in class mode */
  classroom?: boolean;
  /** the exercise level the input was made for */
  level?: number | null;
}
