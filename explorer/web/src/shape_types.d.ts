// The types of the shapes of shape.js, and the type of the JSON a shape
// describes, so the page's code is checked against the one description.

export type Shape =
  | { readonly kind: 'number' }
  | { readonly kind: 'string' }
  | { readonly kind: 'boolean' }
  | { readonly kind: 'null' }
  | { readonly kind: 'oneOf'; readonly values: readonly string[] }
  | { readonly kind: 'array'; readonly item: Shape }
  | { readonly kind: 'optional'; readonly item: Shape }
  | { readonly kind: 'tuple'; readonly items: readonly Shape[] }
  | { readonly kind: 'either'; readonly options: readonly Shape[] }
  | { readonly kind: 'object'; readonly fields: { readonly [name: string]: Shape } };

export type Infer<S> =
  S extends { kind: 'number' } ? number :
  S extends { kind: 'string' } ? string :
  S extends { kind: 'boolean' } ? boolean :
  S extends { kind: 'null' } ? null :
  S extends { kind: 'oneOf'; values: readonly (infer V)[] } ? V :
  S extends { kind: 'array'; item: infer I } ? Infer<I>[] :
  S extends { kind: 'tuple'; items: infer T } ? { -readonly [K in keyof T]: Infer<T[K]> } :
  S extends { kind: 'either'; options: readonly (infer O)[] } ? Infer<O> :
  S extends { kind: 'optional'; item: infer I } ? Infer<I> :
  S extends { kind: 'object'; fields: infer F } ? Fields<F> :
  never;

type OptionalKeys<F> = { [K in keyof F]: F[K] extends { kind: 'optional' } ? K : never }[keyof F];

type Fields<F> =
  { -readonly [K in Exclude<keyof F, OptionalKeys<F>>]: Infer<F[K]> } &
  { -readonly [K in OptionalKeys<F>]?: Infer<F[K]> };
