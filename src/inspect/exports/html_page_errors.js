/* Every script error of the page is counted in the status element (data-errors) and its
   message kept (data-error-text), so that a test reading the page back sees it. This
   script stands apart, so that it catches even a main script that cannot be parsed. */
(function () {
  'use strict';
  var status = document.getElementById('status');
  var count = 0;
  function note(message) {
    count += 1;
    status.dataset.errors = String(count);
    status.dataset.errorText = (status.dataset.errorText ? status.dataset.errorText + ' | ' : '') + message;
  }
  window.addEventListener('error', function (event) {
    note(event.message + ' (line ' + event.lineno + ')');
  });
  window.addEventListener('unhandledrejection', function (event) {
    note(String(event.reason));
  });
})();
