// A picture of the album offered outside the game: the system's share sheet where the browser shares
// files (the Web Share API), a download of the PNG otherwise. The tap that asked is a moment ago, well
// within the browser's allowance for a share after a touch.
if (typeof window == 'object') {
  Module.apneaSharePicture = function (name, bytes) {
    Module.apneaShared = (Module.apneaShared || []).concat([name]);
    var type = {type: 'image/png'};
    function download() {
      var url = URL.createObjectURL(new Blob([bytes], type));
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () {
        URL.revokeObjectURL(url);
      }, 10000);
    }
    var file = null;
    try {
      file = new File([bytes], name, type);
    } catch (e) {}
    if (file && navigator.share && navigator.canShare && navigator.canShare({files: [file]})) {
      navigator.share({files: [file], title: 'Apnea'}).catch(function (error) {
        // Closing the share sheet is the player's answer; anything else falls back to the download.
        if (!error || error.name != 'AbortError') download();
      });
      return;
    }
    download();
  };
}
