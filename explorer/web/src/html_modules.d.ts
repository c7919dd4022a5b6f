// A lesson file, embedded by the bundler as its text.
declare module '*.html' {
  const text: string;
  export default text;
}
